// Applying device events to the tuning records: one function per kind of event, chosen by the
// event's type.
#include "control/DeviceEventApply.h"

#include <cmath>

#include "app/AppInfo.h"
#include "app/Log.h"
#include "control/DeviceEvents.h"
#include "device/protocol/Protocol.h"
#include "model/LinkPartners.h"

namespace norvane {

namespace {

using What = ModelUpdate::What;
namespace dsp = proto::dsp;

// Fields that are not set keep the defaults of a ModelUpdate; channel -1 marks an update that
// concerns no single output.
ModelUpdate update(What what, int channel = -1) {
    ModelUpdate u;
    u.what = what;
    u.channel = channel;
    return u;
}

// A visitor for std::visit: one call operator for each kind of event, each writing a record and
// reporting what changed. Returning a default ModelUpdate means that nothing was written.
struct Applier {
    TuningRecords& records;
    const ApplyContext& ctx;

    // Events handled through live() write the current profile whatever scene they name.
    TuningModel& live() const { return records.currentProfile; }
    // The record an event of scene `scene` writes, or null (noted in `u`).
    TuningModel* target(int scene, ModelUpdate& u) const {
        // u.scene is written only when the record exists, so a failed lookup leaves u as update()
        // built it.
        TuningModel* m = records.record(scene);
        if (m) u.scene = scene;
        return m;
    }
    // ... of one channel of that record: both must exist.
    TuningModel* channelTarget(int scene, int channel, ModelUpdate& u) const {
        // The channel is checked first, so for a bad channel the scene is never looked up and
        // u.scene stays unset.
        return validChannel(channel) ? target(scene, u) : nullptr;
    }

    ModelUpdate operator()(const proto::DspValueEvent& e) const;
    ModelUpdate operator()(const proto::FilterEvent& e) const;
    ModelUpdate operator()(const proto::EqEvent& e) const;
    ModelUpdate operator()(const proto::DelayEvent& e) const;
    ModelUpdate operator()(const proto::TrimEvent& e) const;
    ModelUpdate operator()(const proto::ChannelValueEvent& e) const;
    ModelUpdate operator()(const proto::MixEvent& e) const;
    ModelUpdate operator()(const proto::LinkEvent& e) const;
    ModelUpdate operator()(const proto::LockEvent& e) const;
    ModelUpdate operator()(const proto::InputTrimEvent& e) const;
    ModelUpdate operator()(const proto::CompressorEvent& e) const;
    ModelUpdate operator()(const proto::CrossMixEvent& e) const;
    ModelUpdate operator()(const proto::HandshakeEvent& e) const;
    ModelUpdate operator()(const proto::PowerOffDelayEvent& e) const {
        live().powerOffDelay = e.ms;
        return ModelUpdate{What::PowerOffDelay, 0};
    }
    ModelUpdate operator()(const proto::SceneNameEvent& e) const;
    ModelUpdate operator()(const proto::SceneValidEvent& e) const {
        records.sceneValidMask = e.mask;
        DebugLogA("FLASH_SCENE_VALID 0x%02x\n", e.mask);
        return ModelUpdate{What::SceneValid};
    }
    ModelUpdate operator()(const proto::KaraokeEvent& e) const;
    // Events that change no record (acknowledgements, scene window answers, memory words,
    // the loader).
    template <class Other>
    ModelUpdate operator()(const Other&) const {
        // Catches every event type that has no overload of its own.
        return {};
    }
};

ModelUpdate Applier::operator()(const proto::DspValueEvent& e) const {
    TuningModel& m = live();
    switch (e.sub) {
        case dsp::SOURCE: {
            ModelUpdate u{What::Source, 0};
            // Device codes outside the known source range map to 4 through sourceFromCode.
            m.source = sourceFromCode(e.value);
            u.source = m.source;
            return u;
        }
        case dsp::MAIN_VOLUME: {
            ModelUpdate u{What::MainVolume, 0};
            // Tells the caller to stop its main-volume timer, which it does for a volume the
            // device reports.
            u.stopMainVolumeTimer = true;
            m.mainVolume = mainVolumeFromLevel(e.value);
            return u;
        }
        case dsp::MUTE:
            m.mainVolumeMute = e.value;
            return ModelUpdate{What::MainMute, 0};
        case dsp::NOISE_THRESHOLD:
            m.noiseThreshold = e.value;
            return ModelUpdate{What::NoiseThreshold, 0};
        case dsp::AMP_MUTE:
            // Inverted: a mute value of 0 means the amplifier is on, and any other value means it
            // is off.
            m.ampOn = e.value == 0 ? 1 : 0;
            return ModelUpdate{What::AmpOn, 0};
        case dsp::DSP_STATUS: {
            DebugLogA("DSP_DSP_STATUS on_off = %d\n", e.value);
            // Writes no record. The update asks for a disconnect, and shows the DSP-off notice
            // only when the value is 0.
            ModelUpdate u = update(What::DspStatus);
            u.disconnect = true;
            u.showDspOff = e.value == 0;
            return u;
        }
        default:
            return {};  // the subwoofer level and the speaker configuration are not kept
    }
}

ModelUpdate Applier::operator()(const proto::FilterEvent& e) const {
    ModelUpdate u = update(What::Crossover, e.channel);
    TuningModel* m = channelTarget(e.scene, e.channel, u);
    // An unknown scene or channel reports nothing, so the caller refreshes nothing.
    if (!m) return {};
    Crossover& x = m->channels[e.channel].crossover;
    x.hp.setType(e.hpType);
    x.hp.setFs(e.hpFreqHz);
    x.hp.setSlope(e.hpSlope);
    x.lp.setType(e.lpType);
    x.lp.setFs(e.lpFreqHz);
    x.lp.setSlope(e.lpSlope);
    return u;
}

ModelUpdate Applier::operator()(const proto::EqEvent& e) const {
    ModelUpdate u = update(What::EqBand, e.channel);
    TuningModel* m = channelTarget(e.scene, e.channel, u);
    // The band must also lie inside the equalizer size of that channel in the record being
    // written.
    if (!m || !validBand(e.band) || e.band >= m->eqSizeFor(e.channel)) return {};
    EqBand& b = m->eqArray(e.channel)[e.band];
    b.freq = e.freqHz;
    b.eqFactor = static_cast<float>(e.q.value);
    b.eqGain = static_cast<float>(e.gain.value);
    // Only an update of the live record turns the band on; stored scenes keep their enable flag.
    if (u.live()) b.enable = true;
    u.band = e.band;
    return u;
}

ModelUpdate Applier::operator()(const proto::DelayEvent& e) const {
    ModelUpdate u = update(What::Delay, e.channel);
    TuningModel* m = channelTarget(e.scene, e.channel, u);
    if (!m) return {};
    m->channels[e.channel].delay = static_cast<float>(e.ms);
    return u;
}

ModelUpdate Applier::operator()(const proto::TrimEvent& e) const {
    ModelUpdate u = update(What::ChannelGain, e.channel);
    TuningModel* m = channelTarget(e.scene, e.channel, u);
    if (!m) return {};
    // The device reports the gain itself, not the attenuation the tool sends.
    m->channels[e.channel].gain = static_cast<float>(e.gain.value);
    return u;
}

ModelUpdate Applier::operator()(const proto::ChannelValueEvent& e) const {
    // Maps the sub-code to the kind of change; any other sub-code gives Nothing and is dropped.
    const What what = e.sub == dsp::MUTE_CH      ? What::ChannelMute
                      : e.sub == dsp::PHASE      ? What::Phase
                      : e.sub == dsp::CH_TYPE    ? What::Roles
                      : e.sub == dsp::PEQ_BYPASS ? What::EqBypass
                                                 : What::Nothing;
    if (what == What::Nothing) return {};  // solo is not kept
    ModelUpdate u = update(what, e.channel);
    TuningModel* m = channelTarget(e.scene, e.channel, u);
    if (!m) return {};
    OutputChannel& ch = m->channels[e.channel];
    switch (what) {
        case What::ChannelMute:
            ch.mute = e.value;
            break;
        case What::Phase:
            ch.phase = e.value;
            break;
        case What::Roles:
            // An invalid role is dropped after the record lookup, and nothing is written.
            if (!validRole(e.value)) return {};
            m->outputs[e.channel] = e.value;
            break;
        default:
            // Reached only for EqBypass: any nonzero value bypasses.
            ch.bypass = e.value != 0;
            break;
    }
    return u;
}

ModelUpdate Applier::operator()(const proto::MixEvent& e) const {
    ModelUpdate u = update(What::Inputs, e.channel);
    TuningModel* m = channelTarget(e.scene, e.channel, u);
    if (!m || !validSource(e.source)) return {};
    // The mask holds one bit per input slot routed to this output; InputTrimEvent tests bit
    // e.input of it.
    m->inputs[e.source][e.channel] = e.mask;
    u.source = e.source;
    return u;
}

ModelUpdate Applier::operator()(const proto::LinkEvent& e) const {
    ModelUpdate u = update(What::Link);
    TuningModel* m = target(e.scene, u);
    if (!m) return {};
    // Turning link on also forces lock on, because an unlock (LockEvent) drops link.
    if (e.link == 1) {
        m->linkMode = 1;
        m->lockMode = 1;
        computeLinkPartners(*m);
    } else {
        m->linkMode = 0;
        // With link off every partner is -1, so the reset in EqualizerEdits finds no valid
        // partner.
        m->linkOutputs.fill(-1);
    }
    u.reselectCurrentChannel = true;
    return u;
}

ModelUpdate Applier::operator()(const proto::LockEvent& e) const {
    ModelUpdate u = update(What::Lock);
    TuningModel* m = target(e.scene, u);
    if (!m) return {};
    m->lockMode = e.lock == 1 ? 1 : 0;
    // Link cannot outlive lock, so unlocking also clears link and its partners.
    if (!m->lockMode && m->linkMode) {
        m->linkMode = 0;
        m->linkOutputs.fill(-1);
        // Only the live settings are sent back to the device.
        u.sendLinkOff = u.live();
    }
    u.reselectCurrentChannel = true;
    return u;
}

ModelUpdate Applier::operator()(const proto::InputTrimEvent& e) const {
    ModelUpdate u = update(What::MixLevels);
    TuningModel* m = target(e.scene, u);
    if (!m || !validSource(e.source) || !validInputSlot(e.input)) return {};
    // Trims cover consecutive outputs from firstOut. Outputs out of range are skipped one by one,
    // and the loop goes on.
    for (size_t i = 0; i < e.trims.size(); ++i) {
        const int out = e.firstOut + static_cast<int>(i);
        if (!validChannel(out)) continue;
        int level = e.trims[i];
        // A routed input never reads back as silent: it shows the full level.
        if (level <= 0 && (m->inputs[e.source][out] >> e.input & 1)) level = 100;
        m->inputMixVolume[e.source][e.input][out] = level;
    }
    u.source = e.source;
    return u;
}

ModelUpdate Applier::operator()(const proto::CompressorEvent& e) const {
    // Always the live record, whatever scene the report names.
    if (!validChannel(e.channel)) return {};
    Compressor& c = live().compressor;
    c.compBypass[e.channel] = e.bypass;
    c.compNoise[e.channel] = static_cast<float>(e.threshold);
    c.compRatio[e.channel] = static_cast<float>(e.ratio);
    c.compAttackTime[e.channel] = e.attack;
    c.compReleaseTime[e.channel] = e.release;
    c.compSoftKnee[e.channel] = static_cast<float>(e.softKnee);
    ModelUpdate u = update(What::Compressor, e.channel);
    // Reported as scene 0 because the live record was written.
    u.scene = 0;
    return u;
}

ModelUpdate Applier::operator()(const proto::CrossMixEvent& e) const {
    ModelUpdate u = update(What::CrossSourceMix);
    TuningModel* m = target(e.scene, u);
    if (!m || !validSource(e.source) || !validInputSlot(e.ch)) return {};
    int vice = e.viceSource;
    // Stored scenes may name the vice source by its device code.
    if (e.scene > 0 && vice >= proto::kSourceCodeBase) vice -= proto::kSourceCodeBase;
    m->csmViceSource[e.source][e.ch] = vice;
    m->csmViceCh[e.source][e.ch] = e.viceCh;
    // Stored 32 lower than received: 32 becomes 0 and 20 becomes -12.
    m->csmViceGain[e.source][e.ch] = e.viceGain - 32;
    DebugLogA("set cross source mix, source = %d, ch = %d, with source = %d, ch = %d, gain = %d\n",
              e.source, e.ch, vice, e.viceCh, e.viceGain - 32);
    u.source = e.source;
    u.channel = e.ch;
    return u;
}

ModelUpdate Applier::operator()(const proto::HandshakeEvent& e) const {
    TuningModel& m = live();
    m.model = e.model;
    m.mainVersion = e.masterVersion;
    m.slaveVersion = e.slaveVersion;
    DebugLogA("UI MCU_HANDSHAKE model=%d, mainVersion=%d, slaveVersion=%d, mcu_is_normal_mode=%d\n",
              e.model, e.masterVersion, e.slaveVersion, ctx.mcuIsNormalMode ? 1 : 0);
    ModelUpdate u{What::Identity, 0};
    u.model = e.model;
    // The mismatch notice appears only when the MCU is in normal mode, which only
    // ReadMcuValueCallback sets.
    u.showModelMismatch = e.model != kModelId && ctx.mcuIsNormalMode;
    return u;
}

ModelUpdate Applier::operator()(const proto::SceneNameEvent& e) const {
    // Names need a codec, and ReadSenceValueCallback is the only caller here that supplies one.
    if (e.index < 0 || e.index >= kSceneCount || !ctx.codec) return {};
    records.sceneName[e.index] = ctx.codec->decode(e.name);
    // The reported value is the scene index plus one.
    return ModelUpdate{What::SceneName, e.index + 1};
}

ModelUpdate Applier::operator()(const proto::KaraokeEvent& e) const {
    Karaoke& k = live().karaoke;
    // Slot 0 is empty, so reports 1..10 index the table directly; the range check comes before the
    // write.
    int32_t* const fields[] = {nullptr,         &k.micVolume, &k.bgMusicVolume, &k.howlingControl,
                               &k.echoLevel,    &k.echoDelay, &k.reverbLevel,   &k.reverbTime,
                               &k.voiceChanger, &k.bass,      &k.treble};
    if (e.report < 1 || e.report > 10) return {};
    *fields[e.report] = e.value;
    return ModelUpdate{What::Karaoke, 0};
}

ModelUpdate applyMessage(TuningRecords& records, const WindowMessage& msg,
                         const ApplyContext& ctx) {
    // Messages that do not carry a DeviceEventRecord change nothing.
    const auto* r = dynamic_cast<const DeviceEventRecord*>(msg.record.get());
    return r ? ApplyDeviceEvent(records, r->event, ctx) : ModelUpdate{};
}

}  // namespace

int sourceFromCode(int code) {
    const int index = code - proto::kSourceCodeBase;
    // Example: code kSourceCodeBase + 2 gives source 2.
    return index >= 0 && index < kSourceCount ? index : 4;
}

int mainVolumeFromLevel(int level) {
    // Level -60 gives 10^0 = 1; level 0 gives floor(10^(60 / 41.25)) = floor(28.48) = 28.
    const double position = std::floor(std::pow(10.0, (level + 60) / 41.25));
    // The cap keeps large levels from overflowing the conversion to int.
    return position > 1e9 ? 1000000000 : static_cast<int>(position);
}

ModelUpdate ApplyDeviceEvent(TuningRecords& records, const proto::DeviceEvent& event,
                             const ApplyContext& ctx) {
    // The visitor runs the overload that matches the alternative the event holds.
    return std::visit(Applier{records, ctx}, event);
}

ModelUpdate ReadDspValueCallback(TuningRecords& records, const WindowMessage& msg) {
    DebugLogA("ReadDspValueCallback 0x%02x\n", static_cast<unsigned>(msg.wParam));
    // Runs with a default context: no codec, so scene names cannot be decoded on this path.
    return applyMessage(records, msg, ApplyContext{});
}

ModelUpdate ReadMcuValueCallback(TuningRecords& records, const WindowMessage& msg,
                                 bool mcuIsNormalMode) {
    DebugLogA("ReadMcuValueCallback 0x%02x\n", static_cast<unsigned>(msg.wParam));
    ApplyContext ctx;
    ctx.mcuIsNormalMode = mcuIsNormalMode;
    return applyMessage(records, msg, ctx);
}

ModelUpdate ReadSenceValueCallback(TuningRecords& records, const WindowMessage& msg,
                                   const SceneNameCodec& codec) {
    DebugLogA("ReadSenceValueCallback 0x%02x\n", static_cast<unsigned>(msg.wParam));
    ApplyContext ctx;
    ctx.codec = &codec;
    return applyMessage(records, msg, ctx);
}

ModelUpdate ReadKtvValueCallback(TuningRecords& records, const WindowMessage& msg) {
    DebugLogA("ReadDspValueCallback 0x%02x\n", static_cast<unsigned>(msg.wParam));
    return applyMessage(records, msg, ApplyContext{});
}

}  // namespace norvane
