/*
 * Decodes device packets into typed events. decodeAnswer() picks a handler by packet class. The
 * DSP class goes through a table from subcommand to handler; the flash, MCU and karaoke handlers
 * test their subcommands directly. Each handler reads one layout from the packet data through
 * read(), leniently, so a range that claims more groups than follow yields only the complete
 * groups. Each handler also converts the device's split fields (whole plus fraction, offset
 * values) into plain numbers. A failed read adds nothing, except for the equalizer reset, which
 * still reports.
 */
#include "device/protocol/Answers.h"

#include "device/protocol/Commands.h"

namespace norvane::proto {

namespace {

using Events = std::vector<DeviceEvent>;

// Every layout is read from the start of the packet data, so one packet can be read twice as two
// layouts, as the MCU handshake does.
template <class V>
std::optional<V> read(const Packet& p, const Context& ctx) {
    return readLayout<V>(p.data, ctx, FieldReader::Groups::Lenient);
}

// The event takes the packet's subcommand, so one handler serves every single-value DSP report in
// the table.
template <class V>
void plainValue(const Packet& p, const Context& ctx, Events& out) {
    if (const auto v = read<V>(p, ctx)) out.push_back(DspValueEvent{p.sub, v->value});
}

// The template flag chooses signed or unsigned bytes. Value i belongs to channel first + i, so a
// range header of channels 2 to 4 with three bytes gives channels 2, 3 and 4.
template <bool Signed>
void channelValues(const Packet& p, const Context& ctx, Events& out) {
    const auto v = read<ByteRangeReport<Signed>>(p, ctx);
    if (!v) return;
    for (size_t i = 0; i < v->values.size(); ++i) {
        out.push_back(ChannelValueEvent{p.sub, v->head.scene, v->head.first + static_cast<int>(i),
                                        v->values[i]});
    }
}

// Each filter group becomes one event, with its channel counted up from the header's first
// channel.
void filters(const Packet& p, const Context& ctx, Events& out) {
    const auto v = read<FilterReport>(p, ctx);
    if (!v) return;
    for (size_t i = 0; i < v->channels.size(); ++i) {
        const FilterGroup& g = v->channels[i];
        out.push_back(FilterEvent{v->head.scene, v->head.first + static_cast<int>(i), g.hpType,
                                  g.hpFreq, g.hpSlope, g.lpType, g.lpFreq, g.lpSlope});
    }
}

void equalizer(const Packet& p, const Context& ctx, Events& out) {
    const auto v = read<EqReport>(p, ctx);
    if (!v) return;
    for (size_t i = 0; i < v->bands.size(); ++i) {
        const EqBandGroup& b = v->bands[i];
        // Q is whole plus hundredths, and gain is whole plus tenths minus 18 dB. Q bytes 1 and 41
        // give 1.41, and gain bytes 18 and 5 give +0.5 dB.
        out.push_back(EqEvent{v->scene, v->channel, v->firstBand + static_cast<int>(i), b.freq,
                              units::Q{b.qWhole + b.qHundredths / 100.0},
                              units::GainDb{b.gainWhole + b.gainTenths / 10.0 - 18.0}});
    }
}

void delays(const Packet& p, const Context& ctx, Events& out) {
    const auto v = read<DelayReport>(p, ctx);
    if (!v) return;
    for (size_t i = 0; i < v->channels.size(); ++i) {
        // The delay is milliseconds plus microseconds over 1000: bytes 2 and 500 give 2.5 ms.
        out.push_back(DelayEvent{v->head.scene, v->head.first + static_cast<int>(i),
                                 v->channels[i].ms + v->channels[i].us / 1000.0});
    }
}

void trims(const Packet& p, const Context& ctx, Events& out) {
    const auto v = read<SignedChannelBytesReport>(p, ctx);
    if (!v) return;
    for (size_t i = 0; i < v->values.size(); ++i) {
        // Trims are signed whole decibels, so byte 0xFA gives -6 dB.
        out.push_back(TrimEvent{v->head.scene, v->head.first + static_cast<int>(i),
                                units::GainDb{static_cast<double>(v->values[i])}});
    }
}

void masks(const Packet& p, const Context& ctx, Events& out) {
    const auto v = read<MixReport>(p, ctx);
    if (!v) return;
    for (size_t i = 0; i < v->masks.size(); ++i) {
        // Masks are as wide as ctx says the input channel count is, one per output channel from
        // the header's first.
        out.push_back(MixEvent{v->head.scene, v->head.source, v->head.first + static_cast<int>(i),
                               v->masks[i]});
    }
}

void link(const Packet& p, const Context& ctx, Events& out) {
    const auto v = read<LinkReport>(p, ctx);
    if (!v) return;
    // The link bytes are copied into a vector the event owns.
    out.push_back(LinkEvent{v->scene, v->link,
                            std::vector<uint8_t>(v->linkBytes.begin(), v->linkBytes.end())});
}

void lock(const Packet& p, const Context& ctx, Events& out) {
    if (const auto v = read<LockReport>(p, ctx)) out.push_back(LockEvent{v->scene, v->lock});
}

void inputTrims(const Packet& p, const Context& ctx, Events& out) {
    const auto v = read<InputTrimReport>(p, ctx);
    if (!v) return;
    // The last output is derived from the trims actually read, not from the header: first output 2
    // with three trims gives last output 4. With no trims, the last output is first - 1.
    const int held = static_cast<int>(v->trims.size());
    out.push_back(InputTrimEvent{v->scene, v->source, v->input, v->firstOut, v->firstOut + held - 1,
                                 v->trims});
}

void compressor(const Packet& p, const Context& ctx, Events& out) {
    const auto v = read<CompressorReport>(p, ctx);
    if (!v) return;
    // One set of compressor settings is repeated for every channel of the header, so channels 1 to
    // 3 give three equal events, and a last channel below the first gives none. The threshold is
    // sent offset by 100, so 80 means -20, and ratio 4 with tenths 5 means 4.5.
    for (int ch = v->head.first; ch <= v->head.last; ++ch) {
        out.push_back(CompressorEvent{v->head.scene, ch, v->bypass, v->thresholdPlus100 - 100,
                                      v->ratioWhole + v->ratioTenths / 10.0,
                                      v->kneeWhole + v->kneeTenths / 10.0, v->attack, v->release});
    }
}

void memory(const Packet& p, const Context& ctx, Events& out) {
    if (const auto v = read<MemoryWord>(p, ctx)) out.push_back(MemoryEvent{v->address, v->data});
}

void crossMix(const Packet& p, const Context& ctx, Events& out) {
    const auto v = read<CrossMixReport>(p, ctx);
    if (!v) return;
    out.push_back(CrossMixEvent{v->scene, v->source, v->ch, v->viceSource, v->viceCh, v->viceGain});
}

void eqReset(const Packet& p, const Context& ctx, Events& out) {
    const auto v = read<ValueReport>(p, ctx);
    // The reset is reported even when the value cannot be read, with the scene taken as 0.
    out.push_back(EqResetEvent{v ? v->value : 0});
}

using Decode = void (*)(const Packet&, const Context&, Events&);

// Pairs a DSP subcommand with its decoder. Subcommands missing from kDspReports are reported as
// unsupported.
struct DspReport {
    uint8_t sub;
    Decode decode;
};

const DspReport kDspReports[] = {
    {dsp::SOURCE, plainValue<ValueReport>},
    {dsp::MAIN_VOLUME, plainValue<SignedValueReport>},
    {dsp::SUB_VOLUME, plainValue<SignedValueReport>},
    {dsp::MUTE, plainValue<ValueReport>},
    {dsp::FILTER, filters},
    {dsp::EQ, equalizer},
    {dsp::DELAY, delays},
    {dsp::TRIM, trims},
    {dsp::MUTE_CH, channelValues<false>},
    {dsp::PHASE, channelValues<true>},
    {dsp::MIX_CH, masks},
    {dsp::CH_TYPE, channelValues<false>},
    {dsp::CH_LINK, link},
    {dsp::CH_LOCK, lock},
    {dsp::PEQ_RESET, eqReset},
    {dsp::PEQ_BYPASS, channelValues<false>},
    {dsp::INPUT_MIX_TRIM, inputTrims},
    {dsp::NOISE_THRESHOLD, plainValue<SignedValueReport>},
    {dsp::CH_SOLO, channelValues<false>},
    {dsp::SPEAKER_CONFIG, plainValue<ValueReport>},
    {dsp::COMPRESSOR, compressor},
    {dsp::AMP_MUTE, plainValue<ValueReport>},
    {dsp::MEM_DATA, memory},
    {dsp::DSP_STATUS, plainValue<ValueReport>},
    {dsp::CROSS_SOURCE_MIX, crossMix},
};

void dspPacket(const Packet& p, const Context& ctx, Events& out) {
    if (p.op == OP_ACK) {
        // An acknowledgement carries its first data byte as status, or -1 when there is no data.
        out.push_back(DspAckEvent{p.sub, p.data.empty() ? -1 : p.data[0]});
        return;
    }
    if (p.op != OP_UPDATE) return;
    // The first row whose subcommand matches decides, so a duplicated subcommand would reach only
    // its first decoder.
    for (const DspReport& r : kDspReports) {
        if (r.sub == p.sub) return r.decode(p, ctx, out);
    }
    // Updates with an unknown subcommand still yield an event, so the adapter can log them.
    out.push_back(UnsupportedEvent{p.sub});
}

void flashPacket(const Packet& p, const Context& ctx, Events& out) {
    if (p.sub == flash::SAVE_SCENE || p.sub == flash::DELETE_SCENE) {
        // Save and delete are reported only through an OP_ACK whose status is ACK_READY. Other
        // operations, and refusals, yield nothing and never reach the update branch below.
        const auto ack = p.op == OP_ACK ? read<SceneAck>(p, ctx) : std::nullopt;
        if (!ack || ack->status != ACK_READY) return;
        if (p.sub == flash::SAVE_SCENE) {
            out.push_back(SceneSavedEvent{ack->scene});
        } else {
            out.push_back(SceneDeletedEvent{ack->scene});
        }
        return;
    }
    if (p.op != OP_UPDATE) return;
    if (p.sub == flash::SCENE_NAME) {
        const auto v = read<SceneNameReport>(p, ctx);
        if (!v) return;
        // The event index is one below the reported scene number, so scene 1 becomes index 0.
        SceneNameEvent e{v->scene - 1, v->name};
        bool erased = true;
        // When every name byte has its lowest bit set, for example sixteen 0xFF bytes, the name is
        // cleared to zeros.
        for (uint8_t b : e.name) erased = erased && (b & 1);
        if (erased) e.name.fill(0);
        out.push_back(e);
    } else if (p.sub == flash::SCENE_ID) {
        if (const auto v = read<ValueReport>(p, ctx)) out.push_back(SceneIdEvent{v->value});
    } else if (p.sub == flash::SCENE_VALID) {
        if (const auto v = read<WordReport>(p, ctx)) out.push_back(SceneValidEvent{v->value});
    }
}

void mcuPacket(const Packet& p, const Context& ctx, Events& out) {
    if (p.op != OP_UPDATE) return;
    if (p.sub == mcu::HANDSHAKE) {
        // The first value byte is read alone to tell a loader answer from a full handshake.
        const auto mark = read<ValueReport>(p, ctx);
        if (!mark) return;
        if (mark->value == kLoaderMark) {
            out.push_back(LoaderEvent{});
        } else if (const auto v = read<HandshakeReport>(p, ctx)) {
            out.push_back(HandshakeEvent{v->model, v->masterVersion, v->slaveVersion});
        }
    } else if (p.sub == mcu::POWER_OFF_DELAY) {
        if (const auto v = read<WordReport>(p, ctx)) out.push_back(PowerOffDelayEvent{v->value});
    }
}

void karaokePacket(const Packet& p, const Context& ctx, Events& out) {
    const int report = p.sub;
    // Only reports 1 to 10 are decoded. Report 5 is read as a 16-bit word, 9 and 10 as signed
    // bytes, and the rest as unsigned bytes.
    if (p.op != OP_UPDATE || report < 1 || report > 10) return;
    std::optional<int> value;
    if (report == 5) {
        if (const auto v = read<WordReport>(p, ctx)) value = v->value;
    } else if (report == 9 || report == 10) {
        if (const auto v = read<SignedValueReport>(p, ctx)) value = v->value;
    } else if (const auto v = read<ValueReport>(p, ctx)) {
        value = v->value;
    }
    if (value) out.push_back(KaraokeEvent{report, *value});
}

}  // namespace

// Classes other than the four handled here, including CMD_DSP_DWRITE, fall to default and yield an
// empty vector.
std::vector<DeviceEvent> decodeAnswer(const Packet& packet, const Context& ctx) {
    Events out;
    switch (packet.cls) {
        case CMD_DSP:
            dspPacket(packet, ctx, out);
            break;
        case CMD_FLASH:
            flashPacket(packet, ctx, out);
            break;
        case CMD_MCU:
            mcuPacket(packet, ctx, out);
            break;
        case CMD_KTV:
            karaokePacket(packet, ctx, out);
            break;
        default:
            break;
    }
    return out;
}

}  // namespace norvane::proto
