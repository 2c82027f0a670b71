// EqualizerManager: construction, the collaborators' wiring, and the device events.
#include "control/EqualizerManager.h"

#include <unistd.h>

#include "app/Log.h"
#include "app/TextCatalog.h"
#include "control/SettingName.h"
#include "core/Facts.h"
#include "device/transport/Watchers.h"

namespace norvane {

namespace {

// A job thread that needs every event posted before it applied posts WM_EVENTS_APPLIED; the
// UI thread fulfils the promise when it handles the message. A message dropped unhandled
// (window gone) breaks the promise, which also ends the wait.

struct FenceRecord : EventRecord {
    std::promise<void> applied;
};

// WM_SETTING_NOT_TAKEN: the setter that did not take.
struct NotTakenRecord : EventRecord {
    proto::Request setter;
};

WindowMessage plain(uint32_t id) {
    WindowMessage m;
    m.message = id;
    return m;
}

}  // namespace

EqualizerManager::EqualizerManager(std::shared_ptr<HidBackend> backend, ControlView& view)
    : EqualizerManager(BackendChoice{std::move(backend), nullptr}, view) {}

EqualizerManager::EqualizerManager(BackendChoice transport, ControlView& view)
    : mView(view),
      mTransport(std::move(transport)),
      mRecords(std::make_unique<TuningRecords>()),
      mTransportName(mTransport.backend ? mTransport.backend->describe() : std::string()),
      mLink(mTransport.backend),
      mMarkerExists([](const std::string& name) { return ::access(name.c_str(), F_OK) == 0; }),
      mEventsApplied([this] { return WaitForEventsApplied(); }),
      mConnection(context(),
                  ConnectionControl::Parts{mView, mView, mUpgrade, mEqualizer, mInputs,
                                           [this](uint32_t message) { post(message); },
                                           mEventsApplied, mReadBackMisses},
                  mTransportName) {
    mLink.SetOutputChannelCount(kOutputCount);
    mLink.SetInputChannelCount(kMaxInputs);
    mLink.SetDecoder(&mEvents);
    mLink.SetCommandFailureHandler([this](const proto::Request& request, LinkResult result) {
        onCommandFailed(request, result);
    });
}

EqualizerManager::~EqualizerManager() {
    mLink.SetCommandFailureHandler(nullptr);
    if (mLink.IsDeviceOpen()) {
        mLink.DisableQueue();
        mLink.CloseHIDDevice(true);
    }
    mConnection.joinReadBack();
    mLink.SetDecoder(nullptr);
}

void EqualizerManager::SetMainWindow(std::shared_ptr<MessageTarget> window) {
    // Every device event comes to the controller; it tells the scene and memory windows what
    // concerns them while they are open.
    mEvents.SetWindow(window);
}

std::unique_ptr<platform::DeviceWatcher> EqualizerManager::MakeDeviceWatcher() const {
    return makeDeviceWatcher(mTransport, mLink);
}

void EqualizerManager::SetMarkerCheck(std::function<bool(const std::string&)> exists) {
    mMarkerExists = std::move(exists);
}

void EqualizerManager::postToWindow(WindowMessage msg) {
    mEvents.post(std::move(msg));
}

void EqualizerManager::post(uint32_t message) {
    postToWindow(plain(message));
}

void EqualizerManager::onCommandFailed(const proto::Request& request, LinkResult result) {
    // Commands still queued when the connection ends fail because it ended: nothing to tell.
    if (!mLink.QueueEnabled() || !mLink.IsDeviceOpen() || mLink.IsDeviceGone()) {
        DebugLogA("cmd 0x%02x subcmd 0x%02x: %s after the connection ended, not reported\n",
                  request.cls, request.sub, toString(result));
        return;
    }
    auto record = std::make_unique<NotTakenRecord>();
    record->setter = request;
    WindowMessage m = plain(WM_SETTING_NOT_TAKEN);
    m.record = std::move(record);
    postToWindow(std::move(m));
}

void EqualizerManager::onSettingNotTaken(const WindowMessage& msg) {
    const auto* r = dynamic_cast<const NotTakenRecord*>(msg.record.get());
    if (!r || !mLink.QueueEnabled()) return;  // disconnected since it was posted
    const proto::Context ctx = mLink.CodecContext();
    const std::string name = settingName(r->setter, ctx);
    DebugLogA("setting did not take: %s\n", name.c_str());
    mView.settingNotTaken(name);
    // Its control shows what the amplifier holds once the getter's answer is applied.
    if (std::optional<proto::Request> getter = proto::readBackFor(r->setter, ctx)) {
        mSettingReadBack.add(std::move(*getter));
    }
}

bool EqualizerManager::HandleMessage(const WindowMessage& msg) {
    switch (msg.message) {
        case WM_DSP_VALUE:
            onDspValue(msg);
            return true;
        case WM_MCU_VALUE:
            onMcuValue(msg);
            return true;
        case WM_SCENE_VALUE:
        case WM_SCENE_DELETED:
        case WM_SCENE_ID:
            onSceneMessage(msg);
            return true;
        case WM_KTV_VALUE:
            ReadKtvValueCallback(*mRecords, msg);
            return true;
        case WM_MEM_VALUE:
            if (const auto* e = eventOf<proto::MemoryEvent>(msg))
                mMemory.wordRead(e->address, e->data);
            return true;
        case WM_DEVICE_IN_LOADER:
            mUpgrade.deviceInLoader();
            return true;
        case WM_CONNECT_FAILED:
            mView.showMessage(mConnection.connectFailureText(true));
            return true;
        case WM_SYNC_DONE:
            // The read-back is complete and applied: every channel's curve from the new values.
            mEqualizer.ReadBackDone();
            mConnection.OnSyncDone();
            return true;
        case WM_DISCONNECT:
            mConnection.DisconnectDevice();
            return true;
        case WM_FORCE_UPDATE:
            mUpgrade.offerForcedUpdate();
            return true;
        case WM_SHOW_LOADING:
            mView.showLoading(true);
            return true;
        case WM_CLOSE_LOADING:
            mView.showLoading(false);
            return true;
        case WM_SETTING_NOT_TAKEN:
            onSettingNotTaken(msg);
            return true;
        case WM_EVENTS_APPLIED:
            if (auto* fence = dynamic_cast<FenceRecord*>(msg.record.get())) {
                fence->applied.set_value();
            }
            return true;
        default:
            return false;
    }
}

void EqualizerManager::onDspValue(const WindowMessage& msg) {
    const ModelUpdate u = ReadDspValueCallback(*mRecords, msg);
    if (u.sendLinkOff) mLink.CH_Link_Ctrl(0, 0, 0, nullptr, false);
    if (u.stopMainVolumeTimer) mInputs.stopMainVolumePolling();
    if (u.live()) {
        if (!mStrips.refresh(u) && !mInputs.refresh(u)) mEqualizer.refresh(u);
        if (u.reselectCurrentChannel) mStrips.reselect();
    }
    if (u.what == ModelUpdate::What::DspStatus) mDspStatusReport = !u.showDspOff;
    if (u.disconnect) mConnection.DisconnectDevice();
    if (u.showDspOff) mView.showMessage("${dsp_is_off}");
}

void EqualizerManager::onMcuValue(const WindowMessage& msg) {
    const ModelUpdate u = ReadMcuValueCallback(*mRecords, msg, mLink.McuIsNormalMode());
    if (u.what == ModelUpdate::What::Identity) mConnection.setModelNumber(u.model);
    if (u.showModelMismatch) {
        // "%s %d": the text of the key, then the model number.
        mView.showMessage(TextCatalog::Global().GetText("${device_not_match}") + " " +
                          std::to_string(u.model));
    }
}

void EqualizerManager::onSceneMessage(const WindowMessage& msg) {
    // A scene name (11) or the valid-scene mask (15) go to the records; the other scene
    // messages are acknowledgements for the scene window.
    if (msg.message == WM_SCENE_VALUE &&
        (msg.wParam == kSceneNameEvent || msg.wParam == kSceneValidEvent)) {
        ReadSenceValueCallback(*mRecords, msg, mCodec);
    } else if (msg.message == WM_SCENE_VALUE) {
        mScenes.sceneSaved(static_cast<int>(msg.wParam));
    } else if (msg.message == WM_SCENE_DELETED) {
        mScenes.sceneDeleted(static_cast<int>(msg.wParam));
    } else {
        mScenes.currentScene(static_cast<int>(msg.lParam));
    }
}

bool EqualizerManager::WaitForEventsApplied() {
    auto fence = std::make_unique<FenceRecord>();
    std::future<void> applied = fence->applied.get_future();
    WindowMessage m = plain(WM_EVENTS_APPLIED);
    m.record = std::move(fence);
    postToWindow(std::move(m));
    if (applied.wait_for(std::chrono::seconds(10)) != std::future_status::ready) return false;
    try {
        applied.get();
        return true;
    } catch (const std::future_error&) {
        return false;  // the window went away with the message
    }
}

}  // namespace norvane
