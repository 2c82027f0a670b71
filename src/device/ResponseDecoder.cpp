/*
 * Turns each packet the link hands over into window messages. decode() wraps the body into a
 * Packet, lets the codec split it into typed events using the link's channel counts, and passes
 * each event to post(). post() runs the ToMessage visitor, which logs the event and builds at most
 * one message with an optional heap record. The link then posts it to the window the visitor
 * chose. Events the visitor maps to nullopt are logged and never posted. Nothing here keeps state
 * between packets; the only shared object is the link passed to the constructor.
 */
#include "device/ResponseDecoder.h"

#include "app/Log.h"
#include "device/EventRecords.h"
#include "device/WindowMessages.h"
#include "device/protocol/Answers.h"

namespace norvane {

using namespace proto;

namespace {

// Builds one WindowMessage. The record, when given, is moved in, so the message becomes its only
// owner and carries it to the receiving window.
WindowMessage message(uint32_t id, uintptr_t wParam, intptr_t lParam,
                      std::unique_ptr<EventRecord> record = nullptr) {
    WindowMessage m;
    m.message = id;
    m.wParam = wParam;
    m.lParam = lParam;
    m.record = std::move(record);
    return m;
}

// Used by every DSP report that carries a record: wParam is the DSP subcommand the window switches
// on, lParam stays 0, and the values travel in the record.
template <class R>
WindowMessage dspRecord(uint8_t sub, std::unique_ptr<R> record) {
    return message(WM_DSP_VALUE, sub, 0, std::move(record));
}

// Each event as the message (window and record) it is posted as; nullopt for events that are
// only logged.
struct Posting {
    // Most events go to the main window, so Main is the default and only the memory and scene
    // postings name another window.
    LinkWindow window = LinkWindow::Main;
    WindowMessage msg;
};
using Out = std::optional<Posting>;

Out toMain(WindowMessage m) {
    return Posting{LinkWindow::Main, std::move(m)};
}

// One overload per DeviceEvent alternative. std::visit needs a callable overload for every
// alternative, so a new event type in the variant stops this file from compiling until it gets one
// here.
struct ToMessage {
    Out operator()(const DspValueEvent& e) const {
        if (e.sub == dsp::SOURCE) {
            DebugLogA("DSP_SOURCE_SWITCH OP=0x%x, source = 0x%x\n", OP_UPDATE, e.value);
        } else if (e.sub == dsp::MAIN_VOLUME) {
            DebugLogA("DSP_VOLUME OP_UPDATE, MVol = %d\n", e.value);
        } else if (e.sub == dsp::DSP_STATUS) {
            DebugLogA("DSP_DSP_STATUS OP=0x%x, on_off = 0x%x\n", OP_UPDATE, e.value);
        } else {
            DebugLogA("DSP_VALUE 0x%02x, value = %d\n", e.sub, e.value);
        }
        // Plain DSP values carry no record: the subcommand goes in wParam and the value itself in
        // lParam.
        return toMain(message(WM_DSP_VALUE, e.sub, e.value));
    }
    Out operator()(const FilterEvent& e) const {
        auto r = std::make_unique<FilterRecord>();
        r->scene = e.scene;
        r->channel = e.channel;
        r->hpType = e.hpType;
        r->hpFreq = e.hpFreqHz;
        r->hpSlope = e.hpSlope;
        r->lpType = e.lpType;
        r->lpFreq = e.lpFreqHz;
        r->lpSlope = e.lpSlope;
        return toMain(dspRecord(dsp::FILTER, std::move(r)));
    }
    Out operator()(const EqEvent& e) const {
        auto r = std::make_unique<EqRecord>();
        r->scene = e.scene;
        r->channel = e.channel;
        r->band = e.band;
        r->freq = e.freqHz;
        // Q and gain arrive as unit wrappers; the record takes their raw double values.
        r->q = e.q.value;
        r->gain = e.gain.value;
        return toMain(dspRecord(dsp::EQ, std::move(r)));
    }
    Out operator()(const DelayEvent& e) const {
        auto r = std::make_unique<DelayRecord>();
        r->scene = e.scene;
        r->channel = e.channel;
        r->delay = e.ms;
        return toMain(dspRecord(dsp::DELAY, std::move(r)));
    }
    Out operator()(const TrimEvent& e) const {
        auto r = std::make_unique<TrimRecord>();
        r->scene = e.scene;
        r->channel = e.channel;
        r->trim = e.gain.value;
        return toMain(dspRecord(dsp::TRIM, std::move(r)));
    }
    Out operator()(const ChannelValueEvent& e) const {
        auto r = std::make_unique<ChannelValueRecord>();
        r->scene = e.scene;
        r->channel = e.channel;
        r->value = e.value;
        // Mute, phase, channel type, bypass and solo reports all share this record type, so wParam
        // carries the event's own subcommand and is the only thing that tells them apart.
        return toMain(dspRecord(e.sub, std::move(r)));
    }
    Out operator()(const MixEvent& e) const {
        auto r = std::make_unique<MixRecord>();
        r->scene = e.scene;
        r->source = e.source;
        r->channel = e.channel;
        r->mask = e.mask;
        return toMain(dspRecord(dsp::MIX_CH, std::move(r)));
    }
    Out operator()(const LinkEvent& e) const {
        auto r = std::make_unique<LinkRecord>();
        r->scene = e.scene;
        r->link = e.link;
        // The link bytes are copied as the codec sized them, one byte per output channel pair.
        r->linkBytes = e.linkBytes;
        return toMain(dspRecord(dsp::CH_LINK, std::move(r)));
    }
    Out operator()(const LockEvent& e) const {
        auto r = std::make_unique<LockRecord>();
        r->scene = e.scene;
        r->lock = e.lock;
        return toMain(dspRecord(dsp::CH_LOCK, std::move(r)));
    }
    Out operator()(const InputTrimEvent& e) const {
        auto r = std::make_unique<InputTrimRecord>();
        r->scene = e.scene;
        r->source = e.source;
        r->input = e.input;
        r->firstOut = e.firstOut;
        r->lastOut = e.lastOut;
        r->trims = e.trims;
        return toMain(dspRecord(dsp::INPUT_MIX_TRIM, std::move(r)));
    }
    Out operator()(const CompressorEvent& e) const {
        auto r = std::make_unique<CompressorRecord>();
        r->scene = e.scene;
        r->channel = e.channel;
        r->bypass = e.bypass;
        r->threshold = e.threshold;
        r->ratio = e.ratio;
        r->softKnee = e.softKnee;
        r->attack = e.attack;
        r->release = e.release;
        return toMain(dspRecord(dsp::COMPRESSOR, std::move(r)));
    }
    Out operator()(const MemoryEvent& e) const {
        DebugLogA("DSP_MEM_DATA: addr(0x%08x), data(0x%08x)\n", e.address, e.data);
        auto r = std::make_unique<MemoryRecord>();
        r->address = e.address;
        r->data = e.data;
        // Memory words are the one DSP report that goes to the memory window, not the main one,
        // and under their own message number.
        return Posting{LinkWindow::Memory, message(WM_MEM_VALUE, 66, 0, std::move(r))};
    }
    Out operator()(const CrossMixEvent& e) const {
        auto r = std::make_unique<CrossMixRecord>();
        r->scene = e.scene;
        r->source = e.source;
        r->ch = e.ch;
        r->viceSource = e.viceSource;
        r->viceCh = e.viceCh;
        r->viceGain = e.viceGain;
        return toMain(dspRecord(dsp::CROSS_SOURCE_MIX, std::move(r)));
    }
    Out operator()(const DspAckEvent& e) const {
        if (e.sub == dsp::MAIN_VOLUME) DebugLogA("DSP_VOLUME OP_ACK\n");
        if (e.sub == dsp::CH_TYPE) DebugLogA("DSP_CH_TYPE OP_ACK\n");
        // Acknowledgements only add log lines for two subcommands and post nothing, so setters
        // learn of acceptance elsewhere and not from a window message.
        return std::nullopt;
    }
    Out operator()(const EqResetEvent& e) const {
        DebugLogA("DSP_EQ_RESET OP=0x%x, scene =%d, \n", OP_UPDATE, e.scene);
        return std::nullopt;
    }
    Out operator()(const UnsupportedEvent&) const {
        DebugLogA("!!! NOT SUPPORT MSG\n");
        return std::nullopt;
    }
    Out operator()(const SceneSavedEvent& e) const {
        DebugLogA("FLASH_SCENE_SAVE scene = %d\n", e.scene);
        // Save and delete confirmations go to the scene window, with the scene number in wParam
        // and no record.
        return Posting{LinkWindow::Scene,
                       message(WM_SCENE_VALUE, static_cast<uintptr_t>(e.scene), 0)};
    }
    Out operator()(const SceneDeletedEvent& e) const {
        DebugLogA("FLASH_SCENE_DELETE scene = %d\n", e.scene);
        return Posting{LinkWindow::Scene,
                       message(WM_SCENE_DELETED, static_cast<uintptr_t>(e.scene), 0)};
    }
    Out operator()(const SceneNameEvent& e) const {
        DebugLogA("scene_name->index(%d), name -->> ", e.index);
        LogHexDump("", e.name.data(), e.name.size());
        auto r = std::make_unique<SceneNameRecord>();
        r->index = e.index;
        r->name = e.name;
        // The scene name goes to the main window under WM_SCENE_VALUE. wParam is kSceneNameEvent,
        // so the main window can tell it apart from the scene-valid report that shares the message
        // number.
        return toMain(message(WM_SCENE_VALUE, kSceneNameEvent, 0, std::move(r)));
    }
    Out operator()(const SceneIdEvent& e) const {
        DebugLogA("FLASH_SCENE_ID current scene id = %d\n", e.id);
        // The scene window receives the current id in lParam.
        return Posting{LinkWindow::Scene, message(WM_SCENE_ID, 14, e.id)};
    }
    Out operator()(const SceneValidEvent& e) const {
        DebugLogA("FLASH_SCENE_VALID valid scene = %d\n", e.mask);
        auto r = std::make_unique<SceneValidRecord>();
        r->mask = e.mask;
        return toMain(message(WM_SCENE_VALUE, kSceneValidEvent, 0, std::move(r)));
    }
    Out operator()(const LoaderEvent&) const {
        DebugLogA("\nMCU_HANDSHAKE\n");
        // A device that answers the handshake from its loader gets its own message with no
        // parameters, in place of the handshake record.
        return toMain(message(WM_DEVICE_IN_LOADER, 0, 0));
    }
    Out operator()(const HandshakeEvent& e) const {
        DebugLogA("\nMCU_HANDSHAKE\n");
        DebugLogA("model = %d, master verion = %d, slave verion = %d\n", e.model, e.masterVersion,
                  e.slaveVersion);
        auto r = std::make_unique<HandshakeRecord>();
        r->model = e.model;
        r->masterVersion = e.masterVersion;
        r->slaveVersion = e.slaveVersion;
        return toMain(message(WM_MCU_VALUE, mcu::HANDSHAKE, 0, std::move(r)));
    }
    Out operator()(const PowerOffDelayEvent& e) const {
        // The delay in milliseconds travels in lParam; wParam names the MCU subcommand, as for the
        // handshake.
        return toMain(message(WM_MCU_VALUE, mcu::POWER_OFF_DELAY, e.ms));
    }
    Out operator()(const KaraokeEvent& e) const {
        DebugLogA("KTV report %d, value=%d\n", e.report, e.value);
        // wParam is the karaoke report number, 1 to 10 as the codec admits it, and lParam is its
        // decoded value.
        return toMain(message(WM_KTV_VALUE, static_cast<uintptr_t>(e.report), e.value));
    }
};

}  // namespace

// Runs under the link's exchange lock, so the only calls back into the link are CodecContext() and
// Post().
void ResponseDecoder::decode(uint8_t cls, std::span<const uint8_t> body) {
    const std::optional<Packet> packet = packetOf(cls, body);
    if (!packet) return;  // no subcommand and operation: nothing to decode
    if (cls == CMD_DSP) DebugLogA("dsp_ack_process: cmd(0x%08x)\n", packet->sub);
    // Events are posted in the order the codec returns them, one per channel or band of a range
    // answer, so a window receives a range as consecutive messages.
    for (const DeviceEvent& e : decodeAnswer(*packet, mLink.CodecContext())) post(e);
}

void ResponseDecoder::post(const DeviceEvent& event) {
    // The message is moved into Post, handing its record to the link. When the visitor returns
    // nullopt, nothing is posted.
    if (Out out = std::visit(ToMessage{}, event)) mLink.Post(out->window, std::move(out->msg));
}

}  // namespace norvane
