// EqualizerManager: construction, message handling and the connection.
#include "control/EqualizerManager.h"

#include <unistd.h>

#include "app/Log.h"
#include "app/TextCatalog.h"
#include "control/ChannelCurves.h"
#include "device/WindowMessages.h"

namespace norvane {

namespace {

// Posted by a job thread that needs every event posted before it applied; the UI thread
// fulfils the promise when it handles the message. A message dropped unhandled (window
// gone) breaks the promise, which also ends the wait.
constexpr uint32_t WM_EVENTS_APPLIED = 1299;

struct FenceRecord : EventRecord {
    std::promise<void> applied;
};

WindowMessage plain(uint32_t id) {
    WindowMessage m;
    m.message = id;
    return m;
}

}  // namespace

EqualizerManager::EqualizerManager(std::shared_ptr<HidBackend> backend, ControlView& view)
    : mView(view),
      mRecords(std::make_unique<TuningRecords>()),
      mTransportName(backend ? backend->describe() : std::string()),
      mLink(std::move(backend)),
      mMarkerExists([](const std::string& name) { return ::access(name.c_str(), F_OK) == 0; }) {
    mLink.SetOutputChannelCount(kOutputCount);
    mLink.SetInputChannelCount(kMaxInputs);
    mLink.SetDecoder(&mDecoder);
}

EqualizerManager::~EqualizerManager() {
    if (mLink.IsDeviceOpen()) {
        mLink.DisableQueue();
        mLink.CloseHIDDevice(true);
    }
    joinReadBack();
    mLink.SetDecoder(nullptr);
}

void EqualizerManager::SetMainWindow(std::shared_ptr<MessageTarget> window) {
    mLink.SetWindow(LinkWindow::Main, window);
}

void EqualizerManager::SetMarkerCheck(std::function<bool(const std::string&)> exists) {
    mMarkerExists = std::move(exists);
}

void EqualizerManager::post(uint32_t message) {
    mLink.Post(LinkWindow::Main, plain(message));
}

void EqualizerManager::setConnectState(ConnectState s) {
    mConnectState = s;
    mView.setConnectState(s);
}

bool EqualizerManager::HandleMessage(const WindowMessage& msg) {
    TuningRecords& records = *mRecords;
    switch (msg.message) {
        case WM_DSP_VALUE: {
            const ModelUpdate u = ReadDspValueCallback(records, msg);
            if (u.sendLinkOff) mLink.CH_Link_Ctrl(0, 0, 0, nullptr, false);
            if (u.live()) refreshControls(u);
            mView.modelUpdated(u);
            if (u.disconnect) DisconnectDevice();
            if (u.showDspOff) mView.showMessage("${dsp_is_off}");
            return true;
        }
        case WM_MCU_VALUE: {
            const ModelUpdate u = ReadMcuValueCallback(records, msg, mLink.McuIsNormalMode());
            if (u.what == ModelUpdate::What::Identity) mModelNumber = u.model;
            mView.modelUpdated(u);
            if (u.showModelMismatch) {
                // "%s %d": the text of the key, then the model number.
                mView.showMessage(TextCatalog::Global().GetText("${device_not_match}") + " " +
                                  std::to_string(u.model));
            }
            return true;
        }
        case WM_SCENE_VALUE:
            mView.modelUpdated(ReadSenceValueCallback(records, msg, mCodec));
            return true;
        case WM_KTV_VALUE:
            mView.modelUpdated(ReadKtvValueCallback(records, msg));
            return true;
        case WM_DEVICE_IN_LOADER:
            mView.deviceInLoader();
            return true;
        case WM_CONNECT_FAILED:
            mView.showMessage(connectFailureText(true));
            return true;
        case WM_SYNC_DONE:
            // The read-back is complete and applied: every channel's curve from the new values.
            ComputeAllChannelCurves(records.currentProfile);
            OnSyncDone();
            return true;
        case WM_DISCONNECT:
            DisconnectDevice();
            return true;
        case WM_FORCE_UPDATE:
            mView.forceUpdate();
            return true;
        case WM_SHOW_LOADING:
            mView.showLoading(true);
            return true;
        case WM_CLOSE_LOADING:
            mView.showLoading(false);
            return true;
        case WM_EVENTS_APPLIED:
            if (auto* fence = dynamic_cast<FenceRecord*>(msg.record.get()))
                fence->applied.set_value();
            return true;
        default:
            return false;
    }
}

bool EqualizerManager::WaitForEventsApplied() {
    auto fence = std::make_unique<FenceRecord>();
    std::future<void> applied = fence->applied.get_future();
    WindowMessage m = plain(WM_EVENTS_APPLIED);
    m.record = std::move(fence);
    mLink.Post(LinkWindow::Main, std::move(m));
    if (applied.wait_for(std::chrono::seconds(10)) != std::future_status::ready) return false;
    try {
        applied.get();
        return true;
    } catch (const std::future_error&) {
        return false;  // the window went away with the message
    }
}

// ---------------------------------------------------------------------------------------
// Connecting

void EqualizerManager::ConnectDevice(bool reportFailure) {
    if (mLink.IsDeviceOpen()) {
        DisconnectDevice();
        return;
    }
    joinReadBack();
    mLink.OpenDevice();
    if (!mLink.IsDeviceOpen()) {
        DebugLogA("Can not conect usb devices, please connect devices again!\n");
        if (reportFailure) mView.showMessage(connectFailureText(false));
        setConnectState(ConnectState::Disconnected);
        return;
    }
    mView.closeChildWindows(true);
    DebugLogA("Connect OK\n");
    setConnectState(ConnectState::Connecting);
    if (mForceUpdateRunning && !mMarkerExists("noForceUpdate.ini")) {
        setConnectState(ConnectState::Connected);
        mView.forcedUpdateDeviceBack();
        return;
    }
    mLink.DisableQueue();
    post(WM_SHOW_LOADING);
    startReadBack();
}

std::string EqualizerManager::connectFailureText(bool opened) const {
    if (mTransportName.rfind("tcp:", 0) == 0) {
        if (mLink.Backend().inUseByAnother()) return "${device_in_use}";
        return TextWithValue("${device_connect_fail_tcp}", mTransportName.substr(4));
    }
    if (mTransportName == "virtual") {
        return opened ? "${device_no_answer}" : "${device_connect_fail_virtual}";
    }
    return "${device_connect_fail}";
}

void EqualizerManager::DisconnectDevice() {
    mView.closeChildWindows(false);
    mLink.DisableQueue();
    mLink.CloseHIDDevice(true);
    setConnectState(ConnectState::Disconnected);
    mModelNumber = -1;
}

void EqualizerManager::DevicePlugin() {
    DebugLogA("DevicePlugin\n");
    // ConnectDevice toggles: a second arrival (another interface, another amplifier) must not
    // end the connection that is up.
    if (mLink.IsDeviceOpen()) return;
    ConnectDevice(false);
}

void EqualizerManager::DevicePlugOut() {
    DebugLogA("DevicePlugOut\n");
    DisconnectDevice();
    if (!mForceUpdateRunning && !mView.upgradeWindowOpen()) mView.pluggedOut();
}

void EqualizerManager::OnSyncDone() {
    if (!mLink.McuIsNormalMode()) return;  // the loader: the button stays "connecting"
    if (!mLink.IsDeviceOpen() || mModelNumber == -1) {
        DisconnectDevice();
        return;
    }
    setConnectState(ConnectState::Connected);
    mLink.EnableQueue();
    mView.updateEqualizer(-1);
}

void EqualizerManager::startReadBack() {
    mReadBackRunning = true;
    mReadBack = std::thread([this] { readBackThread(); });
}

void EqualizerManager::joinReadBack() {
    if (mReadBack.joinable()) mReadBack.join();
}

bool EqualizerManager::forceUpdateDue() const {
    if (mMarkerExists("noForceUpdate.ini") || !mLink.McuIsNormalMode()) return false;
    const TuningModel& live = mRecords->currentProfile;
    return live.mainVersion < kBuiltInMasterVersion ||
           (live.mainVersion == kBuiltInMasterVersion && live.slaveVersion < kBuiltInSlaveVersion);
}

void EqualizerManager::readBackThread() {
    DebugLogA("Read mcu value thread start!\n");
    if (PC_UI_Status_Init() == -1) {
        post(WM_CLOSE_LOADING);
        post(WM_CONNECT_FAILED);
        post(WM_DISCONNECT);
        mReadBackRunning = false;
        return;
    }
    // Every answer has been posted; once the UI thread has applied them all, the records hold
    // the device's settings and the identity checks below can read them.
    WaitForEventsApplied();
    post(WM_SYNC_DONE);
    post(WM_CLOSE_LOADING);
    DebugLogA("Read mcu value thread end!\n");

    const bool normal = mLink.McuIsNormalMode();
    if (mRecords->currentProfile.model != kSupportedModel && normal) {
        // The mismatch message was shown when the handshake was applied.
        post(WM_CLOSE_LOADING);
        post(WM_DISCONNECT);
    } else if (forceUpdateDue()) {
        post(WM_FORCE_UPDATE);
    }
    mReadBackRunning = false;
}

}  // namespace norvane
