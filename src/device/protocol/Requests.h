#pragma once
// The payloads of the host's commands as typed values, each with its layout: the one field
// description that FieldWriter runs to encode it and FieldReader runs to decode it
// (FieldIO.h). Which command carries which payload is the command table's business
// (Commands.h).

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "core/Units.h"
#include "device/protocol/FieldIO.h"
#include "device/protocol/Protocol.h"

namespace norvane::proto {

// No payload: plain getters, the handshake, the factory reset.
struct NoArgs {
    bool operator==(const NoArgs&) const = default;
};
template <class IO>
void fields(IO&, NoArgs&) {}

struct SourceSwitch {
    int code = kSourceCodeBase;  // 0x51 + source index
    bool operator==(const SourceSwitch&) const = default;
};
template <class IO>
void fields(IO& io, SourceSwitch& v) {
    io.u8(v.code, field::kSourceCode);
}

// The main volume's attenuation below its top level (units::mainVolumeAttenuation).
struct MainVolumeSet {
    units::AttenuationDb attenuation;
    bool operator==(const MainVolumeSet&) const = default;
};
template <class IO>
void fields(IO& io, MainVolumeSet& v) {
    io.truncated(v.attenuation.value, field::kMainAttenuation);
}

// One on/off value of its own field (master mute, amplifier switched off).
template <const IntField* F>
struct OnOff {
    int value = 0;
    bool operator==(const OnOff&) const = default;
};
template <class IO, const IntField* F>
void fields(IO& io, OnOff<F>& v) {
    io.u8(v.value, *F);
}
using MuteSet = OnOff<&field::kMute>;
using AmpMuteSet = OnOff<&field::kAmpMute>;

// Scene, source, first channel, last channel: the range header of range commands.
struct RangeHeader {
    int scene = 0;
    uint8_t source = 0;
    int first = 0;
    int last = 0;
    bool operator==(const RangeHeader&) const = default;
};
template <class IO>
void fields(IO& io, RangeHeader& v) {
    io.u8(v.scene, field::kScene);
    io.u8(v.source);
    io.u8(v.first, field::kFirst);
    io.u8(v.last, field::kLast);
}

// A range setter of one byte per channel, each of field F (mute, phase, bypass, role).
template <const IntField* F>
struct ByteRangeSet {
    RangeHeader range;
    std::vector<int> values;
    bool operator==(const ByteRangeSet&) const = default;
};
template <class IO, const IntField* F>
void fields(IO& io, ByteRangeSet<F>& v) {
    fields(io, v.range);
    io.ranged(v.range.first, v.range.last, v.values, [&](int& x) { io.u8(x, *F); });
}
using MuteChSet = ByteRangeSet<&field::kMute>;
using PhaseSet = ByteRangeSet<&field::kPhase>;
using BypassSet = ByteRangeSet<&field::kBypass>;
using RoleSet = ByteRangeSet<&field::kRole>;

struct DelaySet {
    RangeHeader range;
    std::vector<double> ms;
    bool operator==(const DelaySet&) const = default;
};
template <class IO>
void fields(IO& io, DelaySet& v) {
    fields(io, v.range);
    io.ranged(v.range.first, v.range.last, v.ms, [&](double& d) { io.delay(d, field::kDelayMs); });
}

// Channel trims travel as attenuations (units::trimAttenuation of the channel gain).
struct TrimSet {
    RangeHeader range;
    std::vector<units::AttenuationDb> attenuations;
    bool operator==(const TrimSet&) const = default;
};
template <class IO>
void fields(IO& io, TrimSet& v) {
    fields(io, v.range);
    io.ranged(v.range.first, v.range.last, v.attenuations,
              [&](units::AttenuationDb& a) { io.truncated(a.value, field::kTrimAttenuation); });
}

// Input masks per output channel: bit i set, input i feeds the channel.
struct MixSet {
    RangeHeader range;
    std::vector<int> masks;
    bool operator==(const MixSet&) const = default;
};
template <class IO>
void fields(IO& io, MixSet& v) {
    fields(io, v.range);
    const bool wide = io.context().wideMasks();
    io.ranged(v.range.first, v.range.last, v.masks, [&](int& m) {
        if (wide) {
            io.u16(m, field::kWideInputMask);
        } else {
            io.u8(m, field::kInputMask);
        }
    });
}

struct FilterSet {
    int scene = 0;
    uint8_t source = 0;
    int channel = 0;
    uint8_t filter = 0;  // 1 low-pass, 2 high-pass
    int type = 0;
    int freqHz = 20;
    int slope = 0;
    bool operator==(const FilterSet&) const = default;
};
template <class IO>
void fields(IO& io, FilterSet& v) {
    io.u8(v.scene, field::kScene);
    io.u8(v.source);
    io.u8(v.channel, field::kChannel);
    io.u8(v.filter);
    io.u8(v.type, field::kFilterType);
    io.u16(v.freqHz, field::kFreq);
    io.u8(v.slope, field::kSlope);
}

// Q travels as whole and tenths digit, the gain as (gain + 18 dB) whole and tenths digit.
struct EqSet {
    int scene = 0;
    uint8_t source = 0;
    int channel = 0;
    uint8_t band = 0;
    int freqHz = 1000;
    units::Q q;
    units::GainDb gain;
    bool operator==(const EqSet&) const = default;
};
template <class IO>
void fields(IO& io, EqSet& v) {
    io.u8(v.scene, field::kScene);
    io.u8(v.source);
    io.u8(v.channel, field::kChannel);
    io.u8(v.band);
    io.u16(v.freqHz, field::kFreq);
    io.wholeDigit(v.q.value, field::kQ, 0.0);
    io.wholeDigit(v.gain.value, field::kEqGain, 18.0);
}

// The bands of one channel a Get_EQ asks for; also the header of its answer.
struct EqGet {
    int scene = 0;
    uint8_t source = 0;
    int channel = 0;
    uint8_t firstBand = 0;
    uint8_t lastBand = 0;
    bool operator==(const EqGet&) const = default;
};
template <class IO>
void fields(IO& io, EqGet& v) {
    io.u8(v.scene, field::kScene);
    io.u8(v.source);
    io.u8(v.channel, field::kChannel);
    io.u8(v.firstBand);
    io.u8(v.lastBand);
}

struct LinkPair {
    int from = 0;
    int to = 0;
    bool operator==(const LinkPair&) const = default;
};
struct LinkSet {
    int scene = 0;
    int link = 0;
    std::vector<LinkPair> pairs;
    bool operator==(const LinkSet&) const = default;
};
template <class IO>
void fields(IO& io, LinkSet& v) {
    io.u8(v.scene, field::kScene);
    io.u8(v.link, field::kLink);
    io.counted(v.pairs, [&](LinkPair& p) {
        io.u8(p.from, field::kChannel);
        io.u8(p.to, field::kChannel);
    });
}

// A scene alone: link and lock getters, scene deletion, scene-name getter.
struct SceneArg {
    int scene = 0;
    bool operator==(const SceneArg&) const = default;
};
template <class IO>
void fields(IO& io, SceneArg& v) {
    io.u8(v.scene, field::kScene);
}

struct LockSet {
    int scene = 0;
    int lock = 0;
    bool operator==(const LockSet&) const = default;
};
template <class IO>
void fields(IO& io, LockSet& v) {
    io.u8(v.scene, field::kScene);
    io.u8(v.lock, field::kLock);
}

struct EqResetSet {
    int scene = 0;
    uint8_t source = 0;
    std::vector<int> channels;
    bool operator==(const EqResetSet&) const = default;
};
template <class IO>
void fields(IO& io, EqResetSet& v) {
    io.u8(v.scene, field::kScene);
    io.u8(v.source);
    io.counted(v.channels, [&](int& c) { io.u8(c, field::kChannel); });
}

// Scene, source, input, first output, last output: a row of mixer levels.
struct InputTrimHeader {
    int scene = 0;
    uint8_t source = 0;
    uint8_t input = 0;
    int firstOut = 0;
    int lastOut = 0;
    bool operator==(const InputTrimHeader&) const = default;
};
template <class IO>
void fields(IO& io, InputTrimHeader& v) {
    io.u8(v.scene, field::kScene);
    io.u8(v.source);
    io.u8(v.input);
    io.u8(v.firstOut, field::kFirstOut);
    io.u8(v.lastOut, field::kLastOut);
}

struct InputTrimSet {
    InputTrimHeader head;
    std::vector<int> levels;  // 0 .. 100, one per output from firstOut
    bool operator==(const InputTrimSet&) const = default;
};
template <class IO>
void fields(IO& io, InputTrimSet& v) {
    fields(io, v.head);
    io.ranged(v.head.firstOut, v.head.lastOut, v.levels,
              [&](int& level) { io.u8(level, field::kInputLevel); });
}

// A DSP memory word; a read carries the address and a zero word.
struct MemoryWord {
    uint32_t address = 0;
    uint32_t data = 0;
    bool operator==(const MemoryWord&) const = default;
};
template <class IO>
void fields(IO& io, MemoryWord& v) {
    io.u32le(v.address);
    io.u32le(v.data);
}

struct CrossMixSet {
    int scene = 0;
    uint8_t source = 0;
    int ch = 0;
    int viceSource = 9;  // 9: none
    int viceCh = 0;
    int viceGain = 32;  // gain + 32 dB
    bool operator==(const CrossMixSet&) const = default;
};
template <class IO>
void fields(IO& io, CrossMixSet& v) {
    io.u8(v.scene, field::kScene);
    io.u8(v.source);
    io.u8(v.ch, field::kCh);
    io.u8(v.viceSource, field::kViceSource);
    io.u8(v.viceCh, field::kViceCh);
    io.u8(v.viceGain, field::kViceGain);
}

struct CrossMixGet {
    int scene = 0;
    uint8_t source = 0;
    int ch = 0;
    bool operator==(const CrossMixGet&) const = default;
};
template <class IO>
void fields(IO& io, CrossMixGet& v) {
    io.u8(v.scene, field::kScene);
    io.u8(v.source);
    io.u8(v.ch, field::kCh);
    io.zeros(3);
}

struct SaveSceneArgs {
    int scene = 0;
    uint8_t immediately = 0;  // 1 while a whole profile is being stored
    bool operator==(const SaveSceneArgs&) const = default;
};
template <class IO>
void fields(IO& io, SaveSceneArgs& v) {
    io.u8(v.scene, field::kScene);
    io.u8(v.immediately);
}

struct ReadSceneArgs {
    int from = 0;
    int to = 0;  // 0 loads the scene into the live settings; 255 only reads it
    bool operator==(const ReadSceneArgs&) const = default;
};
template <class IO>
void fields(IO& io, ReadSceneArgs& v) {
    io.u8(v.from, field::kFromScene);
    io.u8(v.to, field::kToScene);
}

// A scene name: its length, then its bytes (the tool always sends 16).
struct SceneNameSet {
    int scene = 0;
    std::vector<uint8_t> name;
    bool operator==(const SceneNameSet&) const = default;
};
template <class IO>
void fields(IO& io, SceneNameSet& v) {
    io.u8(v.scene, field::kScene);
    io.counted(v.name, [&](uint8_t& b) { io.u8(b); });
}

struct PcConnectArgs {
    uint8_t take = 0;  // 1 the tool takes the device, 0 it lets it go
    bool operator==(const PcConnectArgs&) const = default;
};
template <class IO>
void fields(IO& io, PcConnectArgs& v) {
    io.u8(v.take);
}

}  // namespace norvane::proto
