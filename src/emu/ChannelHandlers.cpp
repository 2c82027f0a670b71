// The virtual amplifier's handlers of the settings per output channel: crossovers, equalizer
// bands, delays, trims, mutes, phases, roles, equalizer bypass and solo.
#include <algorithm>

#include "core/Units.h"
#include "emu/Handlers.h"

namespace norvane::emu {

using namespace proto;
using C = Command;

namespace {

// Number of value groups of `groupSize` bytes that fit in one answer after a header of
// `header` bytes.
int groupsThatFit(size_t header, size_t groupSize) {
    return static_cast<int>((kMaxPayload - header) / groupSize);
}

// The range a range getter answers: channels the amplifier does not have, and groups beyond
// what one answer holds, are left out.
ReportRange answered(const RangeHeader& h, size_t groupSize) {
    int last = std::min(h.last, kChannels - 1);
    if (last >= h.first) last = std::min(last, h.first + groupsThatFit(4, groupSize) - 1);
    return ReportRange{h.scene, h.source, h.first, last};
}

// A range setter may only name channels the amplifier has.
bool rangeExists(const RangeHeader& h) {
    return h.last < kChannels && (h.last < h.first || h.first < kChannels);
}

// A getter of one byte per channel: `value` reads it from a channel.
template <Command G, class Value>
void getBytes(Device& d, const Request& r, Answers& out, Value value) {
    const auto h = decode<G>(r);
    SceneWire* scene = h ? sceneOf(d.state, h->scene) : nullptr;
    if (!scene) return out.push_back(notReady(r));
    typename Spec<G>::Report rep{answered(*h, 1), {}};
    for (int c = rep.head.first; c <= rep.head.last; ++c) rep.values.push_back(value(scene->ch[c]));
    out.push_back(report<G>(rep));
}

// A range setter: `apply(channel, args, i)` takes the i-th value of the range.
template <Command S, class Apply>
void setRange(Device& d, const Request& r, Answers& out, Apply apply) {
    const auto v = decode<S>(r, emuContext());
    SceneWire* scene = v ? sceneOf(d.state, v->range.scene) : nullptr;
    const bool ok = scene && rangeExists(v->range);
    if (ok) {
        for (int c = v->range.first; c <= v->range.last; ++c) {
            apply(scene->ch[c], *v, static_cast<size_t>(c - v->range.first));
        }
    }
    acknowledge(r, ok, out);
}

}  // namespace

void getFilter(Device& d, const Request& r, Answers& out) {
    const auto h = decode<C::Get_Filter>(r);
    SceneWire* scene = h ? sceneOf(d.state, h->scene) : nullptr;
    if (!scene) return out.push_back(notReady(r));
    FilterReport rep{answered(*h, 8), {}};
    for (int c = rep.head.first; c <= rep.head.last; ++c) {
        const ChannelWire& ch = scene->ch[c];
        rep.channels.push_back(
            FilterGroup{ch.hp.type, ch.hp.freq, ch.hp.slope, ch.lp.type, ch.lp.freq, ch.lp.slope});
    }
    out.push_back(report<C::Get_Filter>(rep));
}

void setFilter(Device& d, const Request& r, Answers& out) {
    const auto v = decode<C::Filter_Ctrl>(r);
    SceneWire* scene = v ? sceneOf(d.state, v->scene) : nullptr;
    const bool ok = scene && validChannel(v->channel) && (v->filter == 1 || v->filter == 2);
    if (ok) {
        ChannelWire& ch = scene->ch[v->channel];
        FilterWire& f = v->filter == 1 ? ch.lp : ch.hp;
        f = {static_cast<uint8_t>(v->type), static_cast<uint16_t>(v->freqHz),
             static_cast<uint8_t>(v->slope)};
    }
    acknowledge(r, ok, out);
}

void getEq(Device& d, const Request& r, Answers& out) {
    const auto h = decode<C::Get_EQ>(r);
    SceneWire* scene = h ? sceneOf(d.state, h->scene) : nullptr;
    if (!scene || !validChannel(h->channel)) return out.push_back(notReady(r));
    int lastBand = std::min<int>(h->lastBand, kBands - 1);
    if (lastBand >= h->firstBand)
        lastBand = std::min(lastBand, h->firstBand + groupsThatFit(5, 6) - 1);
    EqReport rep{h->scene, h->source, h->channel, h->firstBand, lastBand, {}};
    for (int b = h->firstBand; b <= lastBand; ++b) {
        const EqWire& e = scene->ch[h->channel].eq[b];
        rep.bands.push_back(
            EqBandGroup{e.freq, e.qWhole, e.qHundredths, e.gainWhole, e.gainTenths});
    }
    out.push_back(report<C::Get_EQ>(rep));
}

// The amplifier keeps Q to hundredths; the tool sends the tenths digit.
void setEq(Device& d, const Request& r, Answers& out) {
    const auto v = decode<C::EQ_Ctrl>(r);
    SceneWire* scene = v ? sceneOf(d.state, v->scene) : nullptr;
    const bool ok = scene && validChannel(v->channel) && v->band < kBands;
    if (ok) {
        const WholeDigit q = encodeQ(v->q.value);
        const WholeDigit gain = encodeEqGain(v->gain.value);
        scene->ch[v->channel].eq[v->band] = {static_cast<uint16_t>(v->freqHz), q.whole,
                                             static_cast<uint8_t>(q.digit * 10), gain.whole,
                                             gain.digit};
    }
    acknowledge(r, ok, out);
}

void getDelay(Device& d, const Request& r, Answers& out) {
    const auto h = decode<C::Get_Delay>(r);
    SceneWire* scene = h ? sceneOf(d.state, h->scene) : nullptr;
    if (!scene) return out.push_back(notReady(r));
    DelayReport rep{answered(*h, 3), {}};
    for (int c = rep.head.first; c <= rep.head.last; ++c) {
        rep.channels.push_back(DelayGroup{scene->ch[c].delayMs, scene->ch[c].delayUs});
    }
    out.push_back(report<C::Get_Delay>(rep));
}

void setDelay(Device& d, const Request& r, Answers& out) {
    setRange<C::Delay_Ctrl>(d, r, out, [](ChannelWire& ch, const DelaySet& v, size_t i) {
        const DelayBytes b = encodeDelay(v.ms[i]);
        ch.delayMs = b.ms;
        ch.delayUs = static_cast<uint16_t>(b.usHigh << 8 | b.usLow);
    });
}

// The amplifier reports the channel gain.
void getTrim(Device& d, const Request& r, Answers& out) {
    getBytes<C::Get_Trim>(d, r, out, [](const ChannelWire& ch) { return int{ch.gain}; });
}

// The tool sends the attenuation; the amplifier keeps the gain.
void setTrim(Device& d, const Request& r, Answers& out) {
    setRange<C::Trim_Ctrl>(d, r, out, [](ChannelWire& ch, const TrimSet& v, size_t i) {
        const double gain = units::trimGain(v.attenuations[i]).value;
        ch.gain = static_cast<int8_t>(std::clamp(gain, -128.0, 127.0));
    });
}

void getMuteCh(Device& d, const Request& r, Answers& out) {
    getBytes<C::Get_Mute_Ch>(d, r, out, [](const ChannelWire& ch) { return int{ch.mute}; });
}

void setMuteCh(Device& d, const Request& r, Answers& out) {
    setRange<C::Mute_Ch_Ctrl>(d, r, out, [](ChannelWire& ch, const MuteChSet& v, size_t i) {
        ch.mute = static_cast<uint8_t>(v.values[i]);
    });
}

// Phases are reported as the byte stored, read back as a signed byte.
void getPhase(Device& d, const Request& r, Answers& out) {
    getBytes<C::Get_Phase>(
        d, r, out, [](const ChannelWire& ch) { return int{static_cast<int8_t>(ch.phase)}; });
}

void setPhase(Device& d, const Request& r, Answers& out) {
    setRange<C::Phase_Ctrl>(d, r, out, [](ChannelWire& ch, const PhaseSet& v, size_t i) {
        ch.phase = static_cast<uint8_t>(v.values[i]);
    });
}

void getRoles(Device& d, const Request& r, Answers& out) {
    getBytes<C::Get_CH_Type>(d, r, out, [](const ChannelWire& ch) { return int{ch.role}; });
}

void setRoles(Device& d, const Request& r, Answers& out) {
    setRange<C::CH_Type_Ctrl>(d, r, out, [](ChannelWire& ch, const RoleSet& v, size_t i) {
        ch.role = static_cast<uint8_t>(v.values[i]);
    });
}

void getBypass(Device& d, const Request& r, Answers& out) {
    getBytes<C::Get_PEQ_Bypass>(d, r, out, [](const ChannelWire& ch) { return int{ch.bypass}; });
}

void setBypass(Device& d, const Request& r, Answers& out) {
    setRange<C::PEQ_Bypass_Ctrl>(d, r, out, [](ChannelWire& ch, const BypassSet& v, size_t i) {
        ch.bypass = static_cast<uint8_t>(v.values[i]);
    });
}

void getSolo(Device& d, const Request& r, Answers& out) {
    getBytes<C::Get_Ch_Solo>(d, r, out, [](const ChannelWire& ch) { return int{ch.solo}; });
}

// Channels the amplifier does not have are passed over.
void resetEq(Device& d, const Request& r, Answers& out) {
    const auto v = decode<C::PEQ_Reset_Ctrl>(r);
    SceneWire* scene = v ? sceneOf(d.state, v->scene) : nullptr;
    if (scene) {
        const SceneWire factory = factoryScene();
        for (int c : v->channels) {
            if (validChannel(c)) scene->ch[c].eq = factory.ch[c].eq;
        }
    }
    acknowledge(r, scene != nullptr, out);
}

}  // namespace norvane::emu
