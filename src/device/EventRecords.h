#pragma once
// The records that decoders attach to device events. Values come straight from the packet;
// fractional values are decoded in double precision so that storing them rounds only once.
// Indexes (scene, channel, band, source, input) are as the device sent them: whoever applies
// a record checks them against the records it writes.

#include <array>
#include <cstdint>
#include <vector>

#include "device/MessageTarget.h"

namespace norvane {

struct FilterRecord : EventRecord {
    int scene = 0, channel = 0;
    int hpType = 0, hpFreq = 0, hpSlope = 0;
    int lpType = 0, lpFreq = 0, lpSlope = 0;
};

struct EqRecord : EventRecord {
    int scene = 0, channel = 0, band = 0, freq = 0;
    double q = 0.0;     // whole + hundredths / 100
    double gain = 0.0;  // whole + tenths / 10 - 18
};

struct DelayRecord : EventRecord {
    int scene = 0, channel = 0;
    double delay = 0.0;  // ms
};

struct TrimRecord : EventRecord {
    int scene = 0, channel = 0;
    double trim = 0.0;  // dB: the channel gain as the device reports it
};

// One byte per channel: mute (0x09), phase (0x0A, signed), role (0x0D), bypass (0x12),
// solo (0x34).
struct ChannelValueRecord : EventRecord {
    int scene = 0, channel = 0, value = 0;
};

struct MixRecord : EventRecord {
    int scene = 0, source = 0, channel = 0, mask = 0;
};

struct LinkRecord : EventRecord {
    int scene = 0, link = 0;
    std::vector<uint8_t> linkBytes;
};

struct LockRecord : EventRecord {
    int scene = 0, lock = 0;
};

struct InputTrimRecord : EventRecord {
    int scene = 0, source = 0, input = 0, firstOut = 0, lastOut = 0;
    std::vector<int> trims;  // signed, one per output from firstOut
};

struct CompressorRecord : EventRecord {
    int scene = 0, channel = 0, bypass = 0;
    int threshold = 0;  // dB, integer
    double ratio = 0.0, softKnee = 0.0;
    int attack = 0, release = 0;  // ms
};

struct MemoryRecord : EventRecord {
    uint32_t address = 0, data = 0;
};

struct CrossMixRecord : EventRecord {
    int scene = 0, source = 0, ch = 0, viceSource = 0, viceCh = 0, viceGain = 0;
};

struct HandshakeRecord : EventRecord {
    int model = 0, masterVersion = 0, slaveVersion = 0;
};

struct SceneNameRecord : EventRecord {
    int index = 0;  // scene number - 1
    std::array<uint8_t, 16> name{};
};

struct SceneValidRecord : EventRecord {
    int mask = 0;
};

// The record of a message, as type T, or null when it carries another kind (or none).
template <typename T>
const T* recordAs(const WindowMessage& msg) {
    return dynamic_cast<const T*>(msg.record.get());
}

}  // namespace norvane
