#pragma once
// Device events: what the device's answers and reports say, as typed values (Answers.h turns
// packets into them). Indexes (scene, channel, band, source, input) are as the device sent
// them; whoever applies an event checks them against what it writes.

#include <array>
#include <cstdint>
#include <variant>
#include <vector>

#include "core/Units.h"

namespace norvane::proto {

// A plain value of the DSP class: source code (0x01), main level (0x02, signed dB), subwoofer
// level (0x03, signed), master mute (0x04), noise threshold (0x26, signed), speaker
// configuration (0x35), amplifier mute (0x3F), DSP status (0x46).
struct DspValueEvent {
    uint8_t sub = 0;
    int value = 0;
    bool operator==(const DspValueEvent&) const = default;
};

struct FilterEvent {
    int scene = 0, channel = 0;
    int hpType = 0, hpFreqHz = 0, hpSlope = 0;
    int lpType = 0, lpFreqHz = 0, lpSlope = 0;
    bool operator==(const FilterEvent&) const = default;
};

// Q = whole + hundredths / 100, gain = whole + tenths / 10 - 18 dB, in double precision.
struct EqEvent {
    int scene = 0, channel = 0, band = 0, freqHz = 0;
    units::Q q;
    units::GainDb gain;
    bool operator==(const EqEvent&) const = default;
};

struct DelayEvent {
    int scene = 0, channel = 0;
    double ms = 0.0;
    bool operator==(const DelayEvent&) const = default;
};

// The channel gain as the device reports it.
struct TrimEvent {
    int scene = 0, channel = 0;
    units::GainDb gain;
    bool operator==(const TrimEvent&) const = default;
};

// One byte per channel: mute (0x09), phase (0x0A, signed), role (0x0D), equalizer bypass
// (0x12), solo (0x34).
struct ChannelValueEvent {
    uint8_t sub = 0;
    int scene = 0, channel = 0, value = 0;
    bool operator==(const ChannelValueEvent&) const = default;
};

struct MixEvent {
    int scene = 0, source = 0, channel = 0, mask = 0;
    bool operator==(const MixEvent&) const = default;
};

struct LinkEvent {
    int scene = 0, link = 0;
    std::vector<uint8_t> linkBytes;
    bool operator==(const LinkEvent&) const = default;
};

struct LockEvent {
    int scene = 0, lock = 0;
    bool operator==(const LockEvent&) const = default;
};

// A row of mixer levels; lastOut is that of the last level the packet held.
struct InputTrimEvent {
    int scene = 0, source = 0, input = 0, firstOut = 0, lastOut = 0;
    std::vector<int> trims;
    bool operator==(const InputTrimEvent&) const = default;
};

struct CompressorEvent {
    int scene = 0, channel = 0, bypass = 0;
    int threshold = 0;  // dB, integer
    double ratio = 0.0, softKnee = 0.0;
    int attack = 0, release = 0;  // ms
    bool operator==(const CompressorEvent&) const = default;
};

struct MemoryEvent {
    uint32_t address = 0, data = 0;
    bool operator==(const MemoryEvent&) const = default;
};

struct CrossMixEvent {
    int scene = 0, source = 0, ch = 0, viceSource = 0, viceCh = 0, viceGain = 0;
    bool operator==(const CrossMixEvent&) const = default;
};

// Only logged: an acknowledgement of a DSP command, an equalizer reset report, and a DSP
// report the decoder does not know.
struct DspAckEvent {
    uint8_t sub = 0;
    int status = -1;  // -1: the packet had none
    bool operator==(const DspAckEvent&) const = default;
};
struct EqResetEvent {
    int scene = 0;
    bool operator==(const EqResetEvent&) const = default;
};
struct UnsupportedEvent {
    uint8_t sub = 0;
    bool operator==(const UnsupportedEvent&) const = default;
};

// Scene commands acknowledged ready, with the scene they carry.
struct SceneSavedEvent {
    int scene = 0;
    bool operator==(const SceneSavedEvent&) const = default;
};
struct SceneDeletedEvent {
    int scene = 0;
    bool operator==(const SceneDeletedEvent&) const = default;
};

// A stored scene's name: index = scene number - 1; a name whose 16 bytes are all odd (erased
// flash reads 0xFF) arrives as 16 zero bytes.
struct SceneNameEvent {
    int index = 0;
    std::array<uint8_t, 16> name{};
    bool operator==(const SceneNameEvent&) const = default;
};
struct SceneIdEvent {
    int id = 0;
    bool operator==(const SceneIdEvent&) const = default;
};
struct SceneValidEvent {
    int mask = 0;
    bool operator==(const SceneValidEvent&) const = default;
};

// The handshake of a device that runs its loader, and of one that runs normally.
struct LoaderEvent {
    bool operator==(const LoaderEvent&) const = default;
};
struct HandshakeEvent {
    int model = 0, masterVersion = 0, slaveVersion = 0;
    bool operator==(const HandshakeEvent&) const = default;
};
struct PowerOffDelayEvent {
    int ms = 0;
    bool operator==(const PowerOffDelayEvent&) const = default;
};

// Karaoke reports 1 to 10: unsigned, but report 5 two bytes and reports 9, 10 signed.
struct KaraokeEvent {
    int report = 0, value = 0;
    bool operator==(const KaraokeEvent&) const = default;
};

using DeviceEvent =
    std::variant<DspValueEvent, FilterEvent, EqEvent, DelayEvent, TrimEvent, ChannelValueEvent,
                 MixEvent, LinkEvent, LockEvent, InputTrimEvent, CompressorEvent, MemoryEvent,
                 CrossMixEvent, DspAckEvent, EqResetEvent, UnsupportedEvent, SceneSavedEvent,
                 SceneDeletedEvent, SceneNameEvent, SceneIdEvent, SceneValidEvent, LoaderEvent,
                 HandshakeEvent, PowerOffDelayEvent, KaraokeEvent>;

}  // namespace norvane::proto
