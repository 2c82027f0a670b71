/*
 * Decodes each packet the reading thread hands over into typed device events, logs them, and posts
 * the ones the window acts on as window messages that carry the event itself. decode() turns class
 * and body into a packet, asks decodeAnswer for its events and maps each one through messageFor, a
 * visitor over the event variant; an event mapped to no message is only logged. The window target
 * is held weakly behind a mutex, so posting from any thread simply drops messages while no window
 * is set or after it is gone.
 */
#include "control/DeviceEvents.h"

#include "app/Log.h"
#include "core/Facts.h"
#include "device/protocol/Answers.h"
#include "device/protocol/Protocol.h"

namespace norvane {

using namespace proto;

namespace {

// The record owns a copy of the whole event, so a handler reads the typed event through eventOf
// and is not limited to what fits in wParam and lParam.
WindowMessage message(uint32_t id, uintptr_t wParam, intptr_t lParam, const DeviceEvent& event) {
    WindowMessage m;
    m.message = id;
    m.wParam = wParam;
    m.lParam = lParam;
    m.record = std::make_unique<DeviceEventRecord>(event);
    return m;
}

using Out = std::optional<WindowMessage>;

// What each event is posted as, with its log line.
struct ToMessage {
    // The whole variant is kept, not just the visited alternative, so each message can carry it as
    // its record.
    const DeviceEvent& event;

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
        // wParam holds the subcommand, so one WM_DSP_VALUE handler can switch on it; lParam holds
        // the reported value.
        return message(WM_DSP_VALUE, e.sub, e.value, event);
    }
    // Per-channel reports post WM_DSP_VALUE with their subcommand and lParam 0; their channel,
    // band and values travel only in the record.
    Out operator()(const FilterEvent&) const { return dsp(dsp::FILTER); }
    Out operator()(const EqEvent&) const { return dsp(dsp::EQ); }
    Out operator()(const DelayEvent&) const { return dsp(dsp::DELAY); }
    Out operator()(const TrimEvent&) const { return dsp(dsp::TRIM); }
    // One event type covers several subcommands, so its own `sub` is passed on.
    Out operator()(const ChannelValueEvent& e) const { return dsp(e.sub); }
    Out operator()(const MixEvent&) const { return dsp(dsp::MIX_CH); }
    Out operator()(const LinkEvent&) const { return dsp(dsp::CH_LINK); }
    Out operator()(const LockEvent&) const { return dsp(dsp::CH_LOCK); }
    Out operator()(const InputTrimEvent&) const { return dsp(dsp::INPUT_MIX_TRIM); }
    Out operator()(const CompressorEvent&) const { return dsp(dsp::COMPRESSOR); }
    Out operator()(const CrossMixEvent&) const { return dsp(dsp::CROSS_SOURCE_MIX); }
    Out operator()(const MemoryEvent& e) const {
        DebugLogA("DSP_MEM_DATA: addr(0x%08x), data(0x%08x)\n", e.address, e.data);
        return message(WM_MEM_VALUE, dsp::MEM_DATA, 0, event);
    }
    Out operator()(const DspAckEvent& e) const {
        if (e.sub == dsp::MAIN_VOLUME) DebugLogA("DSP_VOLUME OP_ACK\n");
        if (e.sub == dsp::CH_TYPE) DebugLogA("DSP_CH_TYPE OP_ACK\n");
        // No message: decode() posts nothing for acknowledgements, equalizer resets or unsupported
        // reports.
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
        return message(WM_SCENE_VALUE, static_cast<uintptr_t>(e.scene), 0, event);
    }
    Out operator()(const SceneDeletedEvent& e) const {
        DebugLogA("FLASH_SCENE_DELETE scene = %d\n", e.scene);
        return message(WM_SCENE_DELETED, static_cast<uintptr_t>(e.scene), 0, event);
    }
    Out operator()(const SceneNameEvent& e) const {
        DebugLogA("scene_name->index(%d), name -->> ", e.index);
        LogHexDump("", e.name.data(), e.name.size());
        // Names and validity share WM_SCENE_VALUE with saved scenes; their wParam holds a marker
        // constant in place of a scene number.
        return message(WM_SCENE_VALUE, kSceneNameEvent, 0, event);
    }
    Out operator()(const SceneIdEvent& e) const {
        DebugLogA("FLASH_SCENE_ID current scene id = %d\n", e.id);
        // The current scene id travels in lParam, with flash::SCENE_ID in wParam.
        return message(WM_SCENE_ID, flash::SCENE_ID, e.id, event);
    }
    Out operator()(const SceneValidEvent& e) const {
        DebugLogA("FLASH_SCENE_VALID valid scene = %d\n", e.mask);
        return message(WM_SCENE_VALUE, kSceneValidEvent, 0, event);
    }
    Out operator()(const LoaderEvent&) const {
        DebugLogA("\nMCU_HANDSHAKE\n");
        return message(WM_DEVICE_IN_LOADER, 0, 0, event);
    }
    Out operator()(const HandshakeEvent& e) const {
        DebugLogA("\nMCU_HANDSHAKE\n");
        DebugLogA("model = %d, master verion = %d, slave verion = %d\n", e.model, e.masterVersion,
                  e.slaveVersion);
        return message(WM_MCU_VALUE, mcu::HANDSHAKE, 0, event);
    }
    Out operator()(const PowerOffDelayEvent& e) const {
        // The delay in milliseconds is the lParam of an MCU message.
        return message(WM_MCU_VALUE, mcu::POWER_OFF_DELAY, e.ms, event);
    }
    Out operator()(const KaraokeEvent& e) const {
        DebugLogA("KTV report %d, value=%d\n", e.report, e.value);
        // Report number in wParam, its value in lParam.
        return message(WM_KTV_VALUE, static_cast<uintptr_t>(e.report), e.value, event);
    }

    Out dsp(uint8_t sub) const { return message(WM_DSP_VALUE, sub, 0, event); }
};

}  // namespace

void DeviceEvents::SetWindow(std::weak_ptr<MessageTarget> window) {
    std::lock_guard lock(mMutex);
    mWindow = std::move(window);
}

// The lock is held only to turn the weak pointer into a strong one; the target's post() runs
// outside it, and the strong pointer keeps the window alive for that call.
void DeviceEvents::post(WindowMessage msg) {
    std::shared_ptr<MessageTarget> window;
    {
        std::lock_guard lock(mMutex);
        window = mWindow.lock();
    }
    if (window) window->post(std::move(msg));
}

std::optional<WindowMessage> DeviceEvents::messageFor(const DeviceEvent& event) {
    // std::visit needs an overload of ToMessage for every alternative of DeviceEvent, so a new
    // event kind does not compile until it is mapped here.
    return std::visit(ToMessage{event}, event);
}

void DeviceEvents::decode(uint8_t cls, std::span<const uint8_t> body) {
    const std::optional<Packet> packet = packetOf(cls, body);
    if (!packet) return;  // no subcommand and operation: nothing to decode
    if (cls == CMD_DSP) DebugLogA("dsp_ack_process: cmd(0x%08x)\n", packet->sub);
    // One packet can decode into several events; each is mapped and posted in the order the codec
    // returned them.
    for (const DeviceEvent& e : decodeAnswer(*packet, mContext)) {
        if (std::optional<WindowMessage> m = messageFor(e)) post(std::move(*m));
    }
}

}  // namespace norvane
