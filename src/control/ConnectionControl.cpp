// Connecting, disconnecting, hot plug, and the read-back thread's course.
#include "control/ConnectionControl.h"

#include "app/AppInfo.h"
#include "app/Log.h"
#include "app/TextCatalog.h"
#include "core/Facts.h"

namespace norvane {

ConnectionControl::ConnectionControl(ControlContext ctx, Parts parts, std::string transportName)
    : mCtx(ctx), mParts(std::move(parts)), mTransportName(std::move(transportName)) {}

ConnectionControl::~ConnectionControl() {
    joinReadBack();
}

void ConnectionControl::setConnectState(ConnectState s) {
    mConnectState = s;
    mParts.view.setConnectState(s);
}

std::string ConnectionControl::connectFailureText(bool opened) const {
    if (mTransportName.rfind("tcp:", 0) == 0) {
        if (mCtx.link.Backend().inUseByAnother()) return "${device_in_use}";
        return TextWithValue("${device_connect_fail_tcp}", mTransportName.substr(4));
    }
    if (mTransportName == "virtual") {
        return opened ? "${device_no_answer}" : "${device_connect_fail_virtual}";
    }
    return "${device_connect_fail}";
}

void ConnectionControl::ConnectDevice(bool reportFailure) {
    DeviceLink& link = mCtx.link;
    if (link.IsDeviceOpen()) {
        DisconnectDevice();
        return;
    }
    joinReadBack();
    link.OpenDevice();
    if (!link.IsDeviceOpen()) {
        DebugLogA("Can not conect usb devices, please connect devices again!\n");
        if (reportFailure) mParts.dialogs.showMessage(connectFailureText(false));
        setConnectState(ConnectState::Disconnected);
        return;
    }
    mParts.view.closeChildWindows(true);
    DebugLogA("Connect OK\n");
    setConnectState(ConnectState::Connecting);
    if (mParts.upgrade.forcedUpdateActive()) {
        setConnectState(ConnectState::Connected);
        mParts.upgrade.deviceBack();
        return;
    }
    link.DisableQueue();
    mParts.post(WM_SHOW_LOADING);
    startReadBack();
}

void ConnectionControl::DisconnectDevice() {
    mParts.view.closeChildWindows(false);
    mParts.inputs.stopMainVolumePolling();
    mCtx.link.DisableQueue();
    mCtx.link.CloseHIDDevice(true);
    setConnectState(ConnectState::Disconnected);
    mModelNumber = -1;
}

void ConnectionControl::DevicePlugin() {
    DebugLogA("DevicePlugin\n");
    // ConnectDevice toggles: a second arrival (another interface, another amplifier) must not
    // end the connection that is up.
    if (mCtx.link.IsDeviceOpen()) return;
    ConnectDevice(false);
}

void ConnectionControl::DevicePlugOut() {
    DebugLogA("DevicePlugOut\n");
    DisconnectDevice();
    if (!mParts.upgrade.forcedUpdateRunning() && !mParts.upgrade.upgradeWindowOpen()) {
        mParts.view.pluggedOut();
    }
}

void ConnectionControl::OnSyncDone() {
    if (!mCtx.link.McuIsNormalMode()) return;  // the loader: the button stays "connecting"
    if (!mCtx.link.IsDeviceOpen() || mModelNumber == -1) {
        DisconnectDevice();
        return;
    }
    setConnectState(ConnectState::Connected);
    mCtx.link.EnableQueue();
    mParts.equalizer.UpdateEqualizer(-1);
    // The controls of the settings not read show what the records held before.
    const std::vector<std::string> misses = mParts.misses.get();
    if (!misses.empty()) mParts.dialogs.showMessage(readBackIncompleteText(misses));
}

void ConnectionControl::startReadBack() {
    mReadBackRunning = true;
    mReadBack = std::thread([this] { readBackThread(); });
}

void ConnectionControl::joinReadBack() {
    if (mReadBack.joinable()) mReadBack.join();
}

void ConnectionControl::readBackThread() {
    DebugLogA("Read mcu value thread start!\n");
    if (PC_UI_Status_Init() == -1) {
        mParts.post(WM_CLOSE_LOADING);
        mParts.post(WM_CONNECT_FAILED);
        mParts.post(WM_DISCONNECT);
        mReadBackRunning = false;
        return;
    }
    // Every answer has been posted; once the UI thread has applied them all, the records hold
    // the device's settings and the identity checks below can read them.
    mParts.eventsApplied();
    mParts.post(WM_SYNC_DONE);
    mParts.post(WM_CLOSE_LOADING);
    DebugLogA("Read mcu value thread end!\n");

    const bool normal = mCtx.link.McuIsNormalMode();
    if (mCtx.live().model != kModelId && normal) {
        // The mismatch message was shown when the handshake was applied.
        mParts.post(WM_CLOSE_LOADING);
        mParts.post(WM_DISCONNECT);
    } else if (mParts.upgrade.forceUpdateDue()) {
        mParts.post(WM_FORCE_UPDATE);
    }
    mReadBackRunning = false;
}

}  // namespace norvane
