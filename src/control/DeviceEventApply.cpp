#include "control/DeviceEventApply.h"

#include <cmath>

#include "app/Log.h"
#include "device/EventRecords.h"
#include "device/WindowMessages.h"
#include "device/protocol/Protocol.h"
#include "model/LinkPartners.h"

namespace norvane {

namespace {

using What = ModelUpdate::What;

constexpr int kExpectedModel = 77;

// The record an event with scene number `scene` writes, or null.
TuningModel* target(TuningRecords& records, int scene, ModelUpdate& u) {
    TuningModel* m = records.record(scene);
    if (m) u.scene = scene;
    return m;
}

ModelUpdate update(What what, int channel = -1) {
    ModelUpdate u;
    u.what = what;
    u.channel = channel;
    return u;
}

// Events of one channel of one record: both must exist.
template <typename Rec>
TuningModel* channelTarget(TuningRecords& records, const Rec& r, ModelUpdate& u) {
    if (!validChannel(r.channel)) return nullptr;
    return target(records, r.scene, u);
}

}  // namespace

int sourceFromCode(int code) {
    const int index = code - proto::kSourceCodeBase;
    return index >= 0 && index < kSourceCount ? index : 4;
}

int mainVolumeFromLevel(int level) {
    const double position = std::floor(std::pow(10.0, (level + 60) / 41.25));
    return position > 1e9 ? 1000000000 : static_cast<int>(position);
}

ModelUpdate ReadDspValueCallback(TuningRecords& records, const WindowMessage& msg) {
    const int type = static_cast<int>(msg.wParam);
    DebugLogA("ReadDspValueCallback 0x%02x\n", type);
    TuningModel& live = records.currentProfile;
    const auto value = static_cast<int>(msg.lParam);

    switch (type) {
        case proto::dsp::SOURCE: {
            ModelUpdate u = update(What::Source);
            live.source = sourceFromCode(value);
            u.scene = 0;
            u.source = live.source;
            return u;
        }
        case proto::dsp::MAIN_VOLUME: {
            ModelUpdate u = update(What::MainVolume);
            u.stopMainVolumeTimer = true;
            live.mainVolume = mainVolumeFromLevel(value);
            u.scene = 0;
            return u;
        }
        case proto::dsp::MUTE:
            live.mainVolumeMute = value;
            return ModelUpdate{What::MainMute, 0};
        case proto::dsp::FILTER: {
            const auto* r = recordAs<FilterRecord>(msg);
            ModelUpdate u = update(What::Crossover, r ? r->channel : -1);
            TuningModel* m = r ? channelTarget(records, *r, u) : nullptr;
            if (!m) return {};
            Crossover& x = m->channels[r->channel].crossover;
            x.hp.setType(r->hpType);
            x.hp.setFs(r->hpFreq);
            x.hp.setSlope(r->hpSlope);
            x.lp.setType(r->lpType);
            x.lp.setFs(r->lpFreq);
            x.lp.setSlope(r->lpSlope);
            return u;
        }
        case proto::dsp::EQ: {
            const auto* r = recordAs<EqRecord>(msg);
            ModelUpdate u = update(What::EqBand, r ? r->channel : -1);
            TuningModel* m = r ? channelTarget(records, *r, u) : nullptr;
            if (!m || !validBand(r->band) || r->band >= m->eqSizeFor(r->channel)) return {};
            EqBand& b = m->eqArray(r->channel)[r->band];
            b.freq = r->freq;
            b.eqFactor = static_cast<float>(r->q);
            b.eqGain = static_cast<float>(r->gain);
            if (u.live()) b.enable = true;
            u.band = r->band;
            return u;
        }
        case proto::dsp::DELAY: {
            const auto* r = recordAs<DelayRecord>(msg);
            ModelUpdate u = update(What::Delay, r ? r->channel : -1);
            TuningModel* m = r ? channelTarget(records, *r, u) : nullptr;
            if (!m) return {};
            m->channels[r->channel].delay = static_cast<float>(r->delay);
            return u;
        }
        case proto::dsp::TRIM: {
            const auto* r = recordAs<TrimRecord>(msg);
            ModelUpdate u = update(What::ChannelGain, r ? r->channel : -1);
            TuningModel* m = r ? channelTarget(records, *r, u) : nullptr;
            if (!m) return {};
            // The device reports the gain itself, not the attenuation the tool sends.
            m->channels[r->channel].gain = static_cast<float>(r->trim);
            return u;
        }
        case proto::dsp::MUTE_CH:
        case proto::dsp::PHASE:
        case proto::dsp::CH_TYPE:
        case proto::dsp::PEQ_BYPASS: {
            const auto* r = recordAs<ChannelValueRecord>(msg);
            const What what = type == proto::dsp::MUTE_CH   ? What::ChannelMute
                              : type == proto::dsp::PHASE   ? What::Phase
                              : type == proto::dsp::CH_TYPE ? What::Roles
                                                            : What::EqBypass;
            ModelUpdate u = update(what, r ? r->channel : -1);
            TuningModel* m = r ? channelTarget(records, *r, u) : nullptr;
            if (!m) return {};
            OutputChannel& ch = m->channels[r->channel];
            switch (type) {
                case proto::dsp::MUTE_CH:
                    ch.mute = r->value;
                    break;
                case proto::dsp::PHASE:
                    ch.phase = r->value;
                    break;
                case proto::dsp::CH_TYPE:
                    if (!validRole(r->value)) return {};
                    m->outputs[r->channel] = r->value;
                    break;
                default:
                    ch.bypass = r->value != 0;
                    break;
            }
            return u;
        }
        case proto::dsp::MIX_CH: {
            const auto* r = recordAs<MixRecord>(msg);
            ModelUpdate u = update(What::Inputs, r ? r->channel : -1);
            TuningModel* m = r ? channelTarget(records, *r, u) : nullptr;
            if (!m || !validSource(r->source)) return {};
            m->inputs[r->source][r->channel] = r->mask;
            u.source = r->source;
            return u;
        }
        case proto::dsp::CH_LINK: {
            const auto* r = recordAs<LinkRecord>(msg);
            ModelUpdate u = update(What::Link);
            TuningModel* m = r ? target(records, r->scene, u) : nullptr;
            if (!m) return {};
            if (r->link == 1) {
                m->linkMode = 1;
                m->lockMode = 1;
                computeLinkPartners(*m);
            } else {
                m->linkMode = 0;
                m->linkOutputs.fill(-1);
            }
            u.reselectCurrentChannel = true;
            return u;
        }
        case proto::dsp::CH_LOCK: {
            const auto* r = recordAs<LockRecord>(msg);
            ModelUpdate u = update(What::Lock);
            TuningModel* m = r ? target(records, r->scene, u) : nullptr;
            if (!m) return {};
            m->lockMode = r->lock == 1 ? 1 : 0;
            if (!m->lockMode && m->linkMode) {
                m->linkMode = 0;
                m->linkOutputs.fill(-1);
                // Only the live settings are sent back to the device.
                u.sendLinkOff = u.live();
            }
            u.reselectCurrentChannel = true;
            return u;
        }
        case proto::dsp::INPUT_MIX_TRIM: {
            const auto* r = recordAs<InputTrimRecord>(msg);
            ModelUpdate u = update(What::MixLevels);
            TuningModel* m = r ? target(records, r->scene, u) : nullptr;
            if (!m || !validSource(r->source) || !validInputSlot(r->input)) return {};
            for (size_t i = 0; i < r->trims.size(); ++i) {
                const int out = r->firstOut + static_cast<int>(i);
                if (!validChannel(out)) continue;
                int level = r->trims[i];
                // A routed input never reads back as silent: it shows the full level.
                if (level <= 0 && (m->inputs[r->source][out] >> r->input & 1)) level = 100;
                m->inputMixVolume[r->source][r->input][out] = level;
            }
            u.source = r->source;
            return u;
        }
        case proto::dsp::NOISE_THRESHOLD:
            live.noiseThreshold = value;
            return ModelUpdate{What::NoiseThreshold, 0};
        case proto::dsp::COMPRESSOR: {
            // Always the live record, whatever scene the report names.
            const auto* r = recordAs<CompressorRecord>(msg);
            if (!r || !validChannel(r->channel)) return {};
            Compressor& c = live.compressor;
            c.compBypass[r->channel] = r->bypass;
            c.compNoise[r->channel] = static_cast<float>(r->threshold);
            c.compRatio[r->channel] = static_cast<float>(r->ratio);
            c.compAttackTime[r->channel] = r->attack;
            c.compReleaseTime[r->channel] = r->release;
            c.compSoftKnee[r->channel] = static_cast<float>(r->softKnee);
            ModelUpdate u = update(What::Compressor, r->channel);
            u.scene = 0;
            return u;
        }
        case proto::dsp::AMP_MUTE:
            live.ampOn = value == 0 ? 1 : 0;
            return ModelUpdate{What::AmpOn, 0};
        case proto::dsp::DSP_STATUS: {
            DebugLogA("DSP_DSP_STATUS on_off = %d\n", value);
            ModelUpdate u = update(What::DspStatus);
            u.disconnect = true;
            u.showDspOff = value == 0;
            return u;
        }
        case proto::dsp::CROSS_SOURCE_MIX: {
            const auto* r = recordAs<CrossMixRecord>(msg);
            ModelUpdate u = update(What::CrossSourceMix);
            TuningModel* m = r ? target(records, r->scene, u) : nullptr;
            if (!m || !validSource(r->source) || !validInputSlot(r->ch)) return {};
            int vice = r->viceSource;
            // Stored scenes may name the vice source by its device code.
            if (r->scene > 0 && vice >= proto::kSourceCodeBase) vice -= proto::kSourceCodeBase;
            m->csmViceSource[r->source][r->ch] = vice;
            m->csmViceCh[r->source][r->ch] = r->viceCh;
            m->csmViceGain[r->source][r->ch] = r->viceGain - 32;
            DebugLogA(
                "set cross source mix, source = %d, ch = %d, with source = %d, ch = %d, "
                "gain = %d\n",
                r->source, r->ch, vice, r->viceCh, r->viceGain - 32);
            u.source = r->source;
            u.channel = r->ch;
            return u;
        }
        default:
            return {};
    }
}

ModelUpdate ReadMcuValueCallback(TuningRecords& records, const WindowMessage& msg,
                                 bool mcuIsNormalMode) {
    const int type = static_cast<int>(msg.wParam);
    DebugLogA("ReadMcuValueCallback 0x%02x\n", type);
    TuningModel& live = records.currentProfile;
    if (type == proto::mcu::HANDSHAKE) {
        const auto* r = recordAs<HandshakeRecord>(msg);
        if (!r) return {};
        live.model = r->model;
        live.mainVersion = r->masterVersion;
        live.slaveVersion = r->slaveVersion;
        DebugLogA(
            "UI MCU_HANDSHAKE model=%d, mainVersion=%d, slaveVersion=%d, "
            "mcu_is_normal_mode=%d\n",
            r->model, r->masterVersion, r->slaveVersion, mcuIsNormalMode ? 1 : 0);
        ModelUpdate u{What::Identity, 0};
        u.model = r->model;
        u.showModelMismatch = r->model != kExpectedModel && mcuIsNormalMode;
        return u;
    }
    if (type == proto::mcu::POWER_OFF_DELAY) {
        live.powerOffDelay = static_cast<int>(msg.lParam);
        return ModelUpdate{What::PowerOffDelay, 0};
    }
    return {};
}

ModelUpdate ReadSenceValueCallback(TuningRecords& records, const WindowMessage& msg,
                                   const SceneNameCodec& codec) {
    DebugLogA("ReadSenceValueCallback 0x%02x\n", static_cast<unsigned>(msg.wParam));
    if (msg.wParam == kSceneNameEvent) {
        const auto* r = recordAs<SceneNameRecord>(msg);
        if (!r || r->index < 0 || r->index >= kSceneCount) return {};
        records.sceneName[r->index] = codec.decode(r->name);
        ModelUpdate u{What::SceneName, r->index + 1};
        return u;
    }
    if (msg.wParam == kSceneValidEvent) {
        const auto* r = recordAs<SceneValidRecord>(msg);
        if (!r) return {};
        records.sceneValidMask = r->mask;
        DebugLogA("FLASH_SCENE_VALID 0x%02x\n", r->mask);
        return ModelUpdate{What::SceneValid};
    }
    return {};
}

ModelUpdate ReadKtvValueCallback(TuningRecords& records, const WindowMessage& msg) {
    const int report = static_cast<int>(msg.wParam);
    DebugLogA("ReadDspValueCallback 0x%02x\n", report);
    Karaoke& k = records.currentProfile.karaoke;
    int32_t* const fields[] = {nullptr,         &k.micVolume, &k.bgMusicVolume, &k.howlingControl,
                               &k.echoLevel,    &k.echoDelay, &k.reverbLevel,   &k.reverbTime,
                               &k.voiceChanger, &k.bass,      &k.treble};
    if (report < 1 || report > 10) return {};
    *fields[report] = static_cast<int32_t>(msg.lParam);
    return ModelUpdate{What::Karaoke, 0};
}

}  // namespace norvane
