#include "device/ResponseDecoder.h"

#include "app/Log.h"
#include "device/EventRecords.h"
#include "device/WindowMessages.h"
#include "device/protocol/Protocol.h"

namespace norvane {

using namespace proto;

namespace {

// Reads the data bytes of a packet body (body[2...]) without ever reading past them.
class Data {
public:
    explicit Data(std::span<const uint8_t> body)
        : mData(body.size() > 2 ? body.subspan(2) : std::span<const uint8_t>()) {}
    size_t size() const { return mData.size(); }
    bool has(size_t i, size_t n = 1) const { return i + n <= mData.size(); }
    int u8(size_t i) const { return has(i) ? mData[i] : 0; }
    int s8(size_t i) const { return has(i) ? static_cast<int8_t>(mData[i]) : 0; }
    int u16(size_t i) const { return u8(i) << 8 | u8(i + 1); }
    uint32_t u32le(size_t i) const {
        return static_cast<uint32_t>(u8(i)) | static_cast<uint32_t>(u8(i + 1)) << 8 |
               static_cast<uint32_t>(u8(i + 2)) << 16 | static_cast<uint32_t>(u8(i + 3)) << 24;
    }
    // Number of complete value groups of `groupSize` bytes from `offset` that a range from
    // `first` to `last` claims and the packet really holds.
    int groups(size_t offset, size_t groupSize, int first, int last) const {
        if (last < first || offset > mData.size()) return 0;
        const int claimed = last - first + 1;
        const int held = static_cast<int>((mData.size() - offset) / groupSize);
        return claimed < held ? claimed : held;
    }

private:
    std::span<const uint8_t> mData;
};

WindowMessage message(uint32_t id, uintptr_t wParam, intptr_t lParam,
                      std::unique_ptr<EventRecord> record = nullptr) {
    WindowMessage m;
    m.message = id;
    m.wParam = wParam;
    m.lParam = lParam;
    m.record = std::move(record);
    return m;
}

}  // namespace

void ResponseDecoder::decode(uint8_t cls, std::span<const uint8_t> body) {
    if (body.size() < 2) return;  // no subcommand and operation: nothing to decode
    switch (cls) {
        case CMD_DSP:
            dsp_ack_process(body);
            break;
        case CMD_FLASH:
            flash_ack_process(body);
            break;
        case CMD_MCU:
            mcu_ack_process(body);
            break;
        case CMD_KTV:
            ktv_ack_process(body);
            break;
        default:
            break;
    }
}

void ResponseDecoder::postDsp(uint8_t sub, intptr_t value) {
    mLink.Post(LinkWindow::Main, message(WM_DSP_VALUE, sub, value));
}

void ResponseDecoder::postDsp(uint8_t sub, std::unique_ptr<EventRecord> record) {
    mLink.Post(LinkWindow::Main, message(WM_DSP_VALUE, sub, 0, std::move(record)));
}

void ResponseDecoder::dsp_ack_process(std::span<const uint8_t> body) {
    const uint8_t sub = body[0], op = body[1];
    const Data d(body);
    DebugLogA("dsp_ack_process: cmd(0x%08x)\n", sub);

    if (op == OP_ACK) {
        if (sub == dsp::MAIN_VOLUME) DebugLogA("DSP_VOLUME OP_ACK\n");
        if (sub == dsp::CH_TYPE) DebugLogA("DSP_CH_TYPE OP_ACK\n");
        return;
    }
    if (op != OP_UPDATE) return;

    // Range answers: scene, source, first channel, last channel, then one group per channel.
    const int scene = d.u8(0), source = d.u8(1), first = d.u8(2), last = d.u8(3);
    auto perChannel = [&](size_t groupSize, auto&& make) {
        const int n = d.groups(4, groupSize, first, last);
        for (int i = 0; i < n; ++i) postDsp(sub, make(first + i, 4 + groupSize * i));
    };
    auto byteRecord = [&](bool isSigned) {
        perChannel(1, [&](int ch, size_t at) {
            auto r = std::make_unique<ChannelValueRecord>();
            r->scene = scene;
            r->channel = ch;
            r->value = isSigned ? d.s8(at) : d.u8(at);
            return r;
        });
    };

    switch (sub) {
        case dsp::SOURCE:
            if (!d.has(0)) return;
            DebugLogA("DSP_SOURCE_SWITCH OP=0x%x, source = 0x%x\n", op, d.u8(0));
            postDsp(sub, d.u8(0));
            return;
        case dsp::MAIN_VOLUME:
            if (!d.has(0)) return;
            DebugLogA("DSP_VOLUME OP_UPDATE, MVol = %d\n", d.s8(0));
            postDsp(sub, d.s8(0));
            return;
        case dsp::SUB_VOLUME:
            if (!d.has(0)) return;
            DebugLogA("DSP_SUB_VOLUME OP=0x%x, vol = %d\n", op, d.s8(0));
            postDsp(sub, d.s8(0));
            return;
        case dsp::MUTE:
        case dsp::AMP_MUTE:
        case dsp::SPEAKER_CONFIG:
            if (!d.has(0)) return;
            DebugLogA("DSP_VALUE 0x%02x OP=0x%x, value = %d\n", sub, op, d.u8(0));
            postDsp(sub, d.u8(0));
            return;
        case dsp::NOISE_THRESHOLD:
            if (!d.has(0)) return;
            DebugLogA("DSP_NOISE_THRESHOLD OP=0x%x, threshold = %d\n", op, d.s8(0));
            postDsp(sub, d.s8(0));
            return;
        case dsp::DSP_STATUS:
            if (!d.has(0)) return;
            DebugLogA("DSP_DSP_STATUS OP=0x%x, on_off = 0x%x\n", op, d.u8(0));
            postDsp(sub, d.u8(0));
            return;
        case dsp::FILTER:
            DebugLogA(
                "DSP_FILTER_GET OP=0x%x, scene =%d, source = 0x%x, from ch(%d) to "
                "ch_end(%d)\n",
                op, scene, source, first, last);
            perChannel(8, [&](int ch, size_t at) {
                auto r = std::make_unique<FilterRecord>();
                r->scene = scene;
                r->channel = ch;
                r->hpType = d.u8(at);
                r->hpFreq = d.u16(at + 1);
                r->hpSlope = d.u8(at + 3);
                r->lpType = d.u8(at + 4);
                r->lpFreq = d.u16(at + 5);
                r->lpSlope = d.u8(at + 7);
                DebugLogA(
                    "ch(%d): hp_type = %d, hp_freq = %d, hp_slope = %d, lp_type = %d, "
                    "lp_freq = %d, lp_slope = %d\n",
                    ch, r->hpType, r->hpFreq, r->hpSlope, r->lpType, r->lpFreq, r->lpSlope);
                return r;
            });
            return;
        case dsp::EQ: {
            // scene, source, channel, first band, last band; six bytes per band.
            const int channel = d.u8(2), firstBand = d.u8(3), lastBand = d.u8(4);
            DebugLogA("DSP_EQ_GET OP=0x%x, scene =%d, ch(%d), band(%d to %d)\n", op, scene, channel,
                      firstBand, lastBand);
            const int n = d.groups(5, 6, firstBand, lastBand);
            for (int i = 0; i < n; ++i) {
                const size_t at = 5 + 6 * static_cast<size_t>(i);
                auto r = std::make_unique<EqRecord>();
                r->scene = scene;
                r->channel = channel;
                r->band = firstBand + i;
                r->freq = d.u16(at);
                r->q = d.u8(at + 2) + d.u8(at + 3) / 100.0;
                r->gain = d.u8(at + 4) + d.u8(at + 5) / 10.0 - 18.0;
                DebugLogA("band(%d): freq = %d, q = %.2f, gain = %.1f\n", r->band, r->freq, r->q,
                          r->gain);
                postDsp(sub, std::move(r));
            }
            return;
        }
        case dsp::DELAY:
            DebugLogA("DSP_DELAY_GET OP=0x%x, scene =%d, from ch(%d) to ch_end(%d)\n", op, scene,
                      first, last);
            perChannel(3, [&](int ch, size_t at) {
                auto r = std::make_unique<DelayRecord>();
                r->scene = scene;
                r->channel = ch;
                r->delay = d.u8(at) + d.u16(at + 1) / 1000.0;
                return r;
            });
            return;
        case dsp::TRIM:
            DebugLogA("DSP_TRIM_GET OP=0x%x, scene =%d, from ch(%d) to ch_end(%d)\n", op, scene,
                      first, last);
            perChannel(1, [&](int ch, size_t at) {
                auto r = std::make_unique<TrimRecord>();
                r->scene = scene;
                r->channel = ch;
                r->trim = d.s8(at);
                return r;
            });
            return;
        case dsp::MUTE_CH:
        case dsp::PEQ_BYPASS:
        case dsp::CH_TYPE:
        case dsp::CH_SOLO:
            DebugLogA("DSP_CH_VALUE 0x%02x OP=0x%x, scene =%d, from ch(%d) to ch_end(%d)\n", sub,
                      op, scene, first, last);
            byteRecord(false);
            return;
        case dsp::PHASE:
            DebugLogA("DSP_PHASE_GET OP=0x%x, scene =%d, from ch(%d) to ch_end(%d)\n", op, scene,
                      first, last);
            byteRecord(true);
            return;
        case dsp::MIX_CH: {
            const size_t width = mLink.InputChannelCount() < 9 ? 1 : 2;
            DebugLogA(
                "DSP_MIX_CH_GET OP=0x%x, scene =%d, source = %d, from ch(%d) to "
                "ch_end(%d)\n",
                op, scene, source, first, last);
            perChannel(width, [&](int ch, size_t at) {
                auto r = std::make_unique<MixRecord>();
                r->scene = scene;
                r->source = source;
                r->channel = ch;
                r->mask = width == 1 ? d.u8(at) : d.u16(at);
                return r;
            });
            return;
        }
        case dsp::CH_LINK: {
            if (!d.has(0, 2)) return;
            auto r = std::make_unique<LinkRecord>();
            r->scene = scene;
            r->link = d.u8(1);
            const int bytes = std::max(0, mLink.OutputChannelCount() / 2);
            for (int i = 0; i < bytes && d.has(2 + static_cast<size_t>(i)); ++i) {
                r->linkBytes.push_back(static_cast<uint8_t>(d.u8(2 + static_cast<size_t>(i))));
            }
            DebugLogA("DSP_CH_LINK OP=0x%x, scene =%d, link = %d\n", op, scene, r->link);
            postDsp(sub, std::move(r));
            return;
        }
        case dsp::CH_LOCK: {
            if (!d.has(0, 2)) return;
            auto r = std::make_unique<LockRecord>();
            r->scene = scene;
            r->lock = d.u8(1);
            DebugLogA("DSP_CH_LOCK OP=0x%x, scene =%d, lock = %d\n", op, scene, r->lock);
            postDsp(sub, std::move(r));
            return;
        }
        case dsp::PEQ_RESET:
            DebugLogA("DSP_EQ_RESET OP=0x%x, scene =%d, \n", op, scene);
            return;
        case dsp::INPUT_MIX_TRIM: {
            if (!d.has(0, 5)) return;
            auto r = std::make_unique<InputTrimRecord>();
            r->scene = scene;
            r->source = source;
            r->input = d.u8(2);
            r->firstOut = d.u8(3);
            r->lastOut = d.u8(4);
            const int n = d.groups(5, 1, r->firstOut, r->lastOut);
            for (int i = 0; i < n; ++i) r->trims.push_back(d.s8(5 + static_cast<size_t>(i)));
            r->lastOut = r->firstOut + n - 1;
            DebugLogA(
                "DSP_INPUT_MIX_TRIM OP=0x%x, scene =%d, source = %d, in_ch = %d, out %d to "
                "%d\n",
                op, scene, source, r->input, r->firstOut, r->lastOut);
            postDsp(sub, std::move(r));
            return;
        }
        case dsp::COMPRESSOR: {
            // One set of values (bytes 4 to 14 of the data) applies to every channel of the
            // range.
            if (!d.has(4, 11)) return;
            const int n = last < first ? 0 : last - first + 1;
            DebugLogA("DSP_COMPRESSOR OP=0x%x, scene =%d, from ch(%d) to ch_end(%d)\n", op, scene,
                      first, last);
            for (int i = 0; i < n; ++i) {
                auto r = std::make_unique<CompressorRecord>();
                r->scene = scene;
                r->channel = first + i;
                r->bypass = d.u8(4);
                r->threshold = d.u8(5) - 100;
                r->ratio = d.u8(7) + d.u8(8) / 10.0;
                r->softKnee = d.u8(9) + d.u8(10) / 10.0;
                r->attack = d.u16(11);
                r->release = d.u16(13);
                postDsp(sub, std::move(r));
            }
            return;
        }
        case dsp::MEM_DATA: {
            if (!d.has(0, 8)) return;
            auto r = std::make_unique<MemoryRecord>();
            r->address = d.u32le(0);
            r->data = d.u32le(4);
            DebugLogA("DSP_MEM_DATA: addr(0x%08x), data(0x%08x)\n", r->address, r->data);
            mLink.Post(LinkWindow::Memory, message(WM_MEM_VALUE, 66, 0, std::move(r)));
            return;
        }
        case dsp::CROSS_SOURCE_MIX: {
            if (!d.has(0, 6)) return;
            auto r = std::make_unique<CrossMixRecord>();
            r->scene = scene;
            r->source = source;
            r->ch = d.u8(2);
            r->viceSource = d.u8(3);
            r->viceCh = d.u8(4);
            r->viceGain = d.u8(5);
            DebugLogA(
                "DSP_CROSS_SOURCE_MIX OP=0x%x, scene =%d, source = %d, ch = %d, "
                "vice_source = %d, vice_ch = %d, vice_gain = %d\n",
                op, scene, source, r->ch, r->viceSource, r->viceCh, r->viceGain);
            postDsp(sub, std::move(r));
            return;
        }
        default:
            DebugLogA("!!! NOT SUPPORT MSG\n");
            return;
    }
}

void ResponseDecoder::flash_ack_process(std::span<const uint8_t> body) {
    const uint8_t sub = body[0], op = body[1];
    const Data d(body);
    switch (sub) {
        case flash::SAVE_SCENE:
        case flash::DELETE_SCENE:
            if (op != OP_ACK || !d.has(0, 2) || d.u8(0) != ACK_READY) return;
            DebugLogA("FLASH_SCENE_%s scene = %d\n", sub == flash::SAVE_SCENE ? "SAVE" : "DELETE",
                      d.u8(1));
            mLink.Post(LinkWindow::Scene,
                       message(sub == flash::SAVE_SCENE ? WM_SCENE_VALUE : WM_SCENE_DELETED,
                               static_cast<uintptr_t>(d.u8(1)), 0));
            return;
        case flash::SCENE_NAME: {
            if (op != OP_UPDATE || !d.has(0, 17)) return;
            auto r = std::make_unique<SceneNameRecord>();
            r->index = d.u8(0) - 1;
            bool erased = true;
            for (size_t i = 0; i < 16; ++i) {
                r->name[i] = static_cast<uint8_t>(d.u8(1 + i));
                erased = erased && (r->name[i] & 1);
            }
            // Erased flash (all 0xFF) reads back as names whose bytes are all odd.
            if (erased) r->name.fill(0);
            DebugLogA("scene_name->index(%d), name -->> ", r->index);
            LogHexDump("", r->name.data(), r->name.size());
            mLink.Post(LinkWindow::Main, message(WM_SCENE_VALUE, kSceneNameEvent, 0, std::move(r)));
            return;
        }
        case flash::SCENE_ID:
            if (op != OP_UPDATE || !d.has(0)) return;
            DebugLogA("FLASH_SCENE_ID current scene id = %d\n", d.u8(0));
            mLink.Post(LinkWindow::Scene, message(WM_SCENE_ID, 14, d.u8(0)));
            return;
        case flash::SCENE_VALID: {
            if (op != OP_UPDATE || !d.has(0, 2)) return;
            auto r = std::make_unique<SceneValidRecord>();
            r->mask = d.u8(0) * 256 + d.u8(1);
            DebugLogA("FLASH_SCENE_VALID valid scene = %d\n", r->mask);
            mLink.Post(LinkWindow::Main,
                       message(WM_SCENE_VALUE, kSceneValidEvent, 0, std::move(r)));
            return;
        }
        default:
            return;
    }
}

void ResponseDecoder::mcu_ack_process(std::span<const uint8_t> body) {
    const uint8_t sub = body[0], op = body[1];
    const Data d(body);
    if (op != OP_UPDATE) return;
    switch (sub) {
        case mcu::HANDSHAKE: {
            DebugLogA("\nMCU_HANDSHAKE\n");
            if (!d.has(0)) return;
            if (d.u8(0) == kLoaderMark) {
                mLink.SetMcuIsNormalMode(false);
                mLink.Post(LinkWindow::Main, message(WM_DEVICE_IN_LOADER, 0, 0));
                return;
            }
            if (!d.has(1, 3)) return;
            mLink.SetMcuIsNormalMode(true);
            mLink.SetModel(d.u8(1));
            auto r = std::make_unique<HandshakeRecord>();
            r->model = d.u8(1);
            r->masterVersion = d.u8(2);
            r->slaveVersion = d.u8(3);
            DebugLogA("model = %d, master verion = %d, slave verion = %d\n", r->model,
                      r->masterVersion, r->slaveVersion);
            mLink.Post(LinkWindow::Main, message(WM_MCU_VALUE, mcu::HANDSHAKE, 0, std::move(r)));
            return;
        }
        case mcu::POWER_OFF_DELAY:
            if (!d.has(0, 2)) return;
            mLink.Post(LinkWindow::Main,
                       message(WM_MCU_VALUE, mcu::POWER_OFF_DELAY, d.u8(0) * 256 + d.u8(1)));
            return;
        default:
            return;
    }
}

void ResponseDecoder::ktv_ack_process(std::span<const uint8_t> body) {
    const uint8_t report = body[0], op = body[1];
    const Data d(body);
    if (op != OP_UPDATE || report < 1 || report > 10 || !d.has(0)) return;
    intptr_t value = 0;
    if (report == 5) {
        if (!d.has(0, 2)) return;
        value = d.u8(0) * 256 + d.u8(1);
    } else if (report == 9 || report == 10) {
        value = d.s8(0);
    } else {
        value = d.u8(0);
    }
    static const char* const kNames[] = {
        "",           "MIC VOL",      "BG MUSIC VOL", "HOWLING",       "ECHO LEVEL",
        "ECHO DELAY", "REVERB LEVEL", "REVERB TIME",  "VOICE CHANGER", "BASS",
        "TREBLE"};
    DebugLogA("KTV %s OP=0x%x, value=%ld\n", kNames[report], op, static_cast<long>(value));
    mLink.Post(LinkWindow::Main, message(WM_KTV_VALUE, report, value));
}

}  // namespace norvane
