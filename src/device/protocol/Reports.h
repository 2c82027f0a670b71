#pragma once
// What the device sends, in wire form, each with its layout: the virtual amplifier encodes its
// answers with these (FieldWriter) and the host decodes them (FieldReader) before they become
// typed device events (Answers.h). Every field is raw: the reader takes what the device said.

#include <array>
#include <cstdint>
#include <vector>

#include "device/protocol/FieldIO.h"

namespace norvane::proto {

// One byte (source code, mute, amplifier mute, speaker configuration, DSP status, scene id,
// acknowledgement status) or one signed byte (main level, subwoofer level, noise threshold).
template <bool Signed>
struct ByteReport {
    int value = 0;
    bool operator==(const ByteReport&) const = default;
};
template <class IO, bool Signed>
void fields(IO& io, ByteReport<Signed>& v) {
    if constexpr (Signed) {
        io.s8(v.value);
    } else {
        io.u8(v.value);
    }
}
using ValueReport = ByteReport<false>;
using SignedValueReport = ByteReport<true>;

// A 16-bit value, high byte first (valid-scene mask, power-off delay).
struct WordReport {
    int value = 0;
    bool operator==(const WordReport&) const = default;
};
template <class IO>
void fields(IO& io, WordReport& v) {
    io.u16(v.value);
}

// Scene, source, first channel, last channel as the device reports them.
struct ReportRange {
    int scene = 0, source = 0, first = 0, last = 0;
    bool operator==(const ReportRange&) const = default;
};
template <class IO>
void fields(IO& io, ReportRange& v) {
    io.u8(v.scene);
    io.u8(v.source);
    io.u8(v.first);
    io.u8(v.last);
}

struct FilterGroup {
    int hpType = 0, hpFreq = 0, hpSlope = 0;
    int lpType = 0, lpFreq = 0, lpSlope = 0;
    bool operator==(const FilterGroup&) const = default;
};
struct FilterReport {
    ReportRange head;
    std::vector<FilterGroup> channels;
    bool operator==(const FilterReport&) const = default;
};
template <class IO>
void fields(IO& io, FilterReport& v) {
    fields(io, v.head);
    io.ranged(v.head.first, v.head.last, v.channels, [&](FilterGroup& g) {
        io.u8(g.hpType);
        io.u16(g.hpFreq);
        io.u8(g.hpSlope);
        io.u8(g.lpType);
        io.u16(g.lpFreq);
        io.u8(g.lpSlope);
    });
}

// Q as whole and hundredths, the gain as (gain + 18 dB) whole and tenths.
struct EqBandGroup {
    int freq = 0, qWhole = 0, qHundredths = 0, gainWhole = 0, gainTenths = 0;
    bool operator==(const EqBandGroup&) const = default;
};
struct EqReport {
    int scene = 0, source = 0, channel = 0, firstBand = 0, lastBand = 0;
    std::vector<EqBandGroup> bands;
    bool operator==(const EqReport&) const = default;
};
template <class IO>
void fields(IO& io, EqReport& v) {
    io.u8(v.scene);
    io.u8(v.source);
    io.u8(v.channel);
    io.u8(v.firstBand);
    io.u8(v.lastBand);
    io.ranged(v.firstBand, v.lastBand, v.bands, [&](EqBandGroup& b) {
        io.u16(b.freq);
        io.u8(b.qWhole);
        io.u8(b.qHundredths);
        io.u8(b.gainWhole);
        io.u8(b.gainTenths);
    });
}

struct DelayGroup {
    int ms = 0, us = 0;
    bool operator==(const DelayGroup&) const = default;
};
struct DelayReport {
    ReportRange head;
    std::vector<DelayGroup> channels;
    bool operator==(const DelayReport&) const = default;
};
template <class IO>
void fields(IO& io, DelayReport& v) {
    fields(io, v.head);
    io.ranged(v.head.first, v.head.last, v.channels, [&](DelayGroup& g) {
        io.u8(g.ms);
        io.u16(g.us);
    });
}

// One byte per channel: trims (the channel gain) and phases signed; mutes, roles, equalizer
// bypass and solo unsigned.
template <bool Signed>
struct ByteRangeReport {
    ReportRange head;
    std::vector<int> values;
    bool operator==(const ByteRangeReport&) const = default;
};
template <class IO, bool Signed>
void fields(IO& io, ByteRangeReport<Signed>& v) {
    fields(io, v.head);
    io.ranged(v.head.first, v.head.last, v.values, [&](int& x) {
        if constexpr (Signed) {
            io.s8(x);
        } else {
            io.u8(x);
        }
    });
}
using ChannelBytesReport = ByteRangeReport<false>;
using SignedChannelBytesReport = ByteRangeReport<true>;

struct MixReport {
    ReportRange head;
    std::vector<int> masks;
    bool operator==(const MixReport&) const = default;
};
template <class IO>
void fields(IO& io, MixReport& v) {
    fields(io, v.head);
    const bool wide = io.context().wideMasks();
    io.ranged(v.head.first, v.head.last, v.masks, [&](int& m) {
        if (wide) {
            io.u16(m);
        } else {
            io.u8(m);
        }
    });
}

// Scene, link, then one byte per pair of outputs (from << 4 | to), as many as the packet
// holds up to that count.
struct LinkReport {
    int scene = 0, link = 0;
    std::vector<int> linkBytes;
    bool operator==(const LinkReport&) const = default;
};
template <class IO>
void fields(IO& io, LinkReport& v) {
    io.u8(v.scene);
    io.u8(v.link);
    const int pairs = io.context().outputChannels / 2;
    io.upTo(pairs > 0 ? static_cast<size_t>(pairs) : 0, v.linkBytes, [&](int& b) { io.u8(b); });
}

struct LockReport {
    int scene = 0, lock = 0;
    bool operator==(const LockReport&) const = default;
};
template <class IO>
void fields(IO& io, LockReport& v) {
    io.u8(v.scene);
    io.u8(v.lock);
}

struct InputTrimReport {
    int scene = 0, source = 0, input = 0, firstOut = 0, lastOut = 0;
    std::vector<int> trims;  // signed, one per output from firstOut
    bool operator==(const InputTrimReport&) const = default;
};
template <class IO>
void fields(IO& io, InputTrimReport& v) {
    io.u8(v.scene);
    io.u8(v.source);
    io.u8(v.input);
    io.u8(v.firstOut);
    io.u8(v.lastOut);
    io.ranged(v.firstOut, v.lastOut, v.trims, [&](int& t) { io.s8(t); });
}

// One set of compressor values that applies to every channel of the range.
struct CompressorReport {
    ReportRange head;
    int bypass = 0, thresholdPlus100 = 0, thresholdTenths = 0;
    int ratioWhole = 0, ratioTenths = 0, kneeWhole = 0, kneeTenths = 0;
    int attack = 0, release = 0;  // ms
    bool operator==(const CompressorReport&) const = default;
};
template <class IO>
void fields(IO& io, CompressorReport& v) {
    fields(io, v.head);
    io.u8(v.bypass);
    io.u8(v.thresholdPlus100);
    io.u8(v.thresholdTenths);
    io.u8(v.ratioWhole);
    io.u8(v.ratioTenths);
    io.u8(v.kneeWhole);
    io.u8(v.kneeTenths);
    io.u16(v.attack);
    io.u16(v.release);
}

struct CrossMixReport {
    int scene = 0, source = 0, ch = 0, viceSource = 0, viceCh = 0, viceGain = 0;
    bool operator==(const CrossMixReport&) const = default;
};
template <class IO>
void fields(IO& io, CrossMixReport& v) {
    io.u8(v.scene);
    io.u8(v.source);
    io.u8(v.ch);
    io.u8(v.viceSource);
    io.u8(v.viceCh);
    io.u8(v.viceGain);
}

// The acknowledgement of a scene command: the status, then the scene.
struct SceneAck {
    int status = 0, scene = 0;
    bool operator==(const SceneAck&) const = default;
};
template <class IO>
void fields(IO& io, SceneAck& v) {
    io.u8(v.status);
    io.u8(v.scene);
}

struct SceneNameReport {
    int scene = 0;
    std::array<uint8_t, 16> name{};
    bool operator==(const SceneNameReport&) const = default;
};
template <class IO>
void fields(IO& io, SceneNameReport& v) {
    io.u8(v.scene);
    for (uint8_t& b : v.name) io.u8(b);
}

// The handshake: 01 model master slave, or the loader's mark 0xF0 first.
struct HandshakeReport {
    int mark = 1, model = 0, masterVersion = 0, slaveVersion = 0;
    bool operator==(const HandshakeReport&) const = default;
};
template <class IO>
void fields(IO& io, HandshakeReport& v) {
    io.u8(v.mark);
    io.u8(v.model);
    io.u8(v.masterVersion);
    io.u8(v.slaveVersion);
}

}  // namespace norvane::proto
