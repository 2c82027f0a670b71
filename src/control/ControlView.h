#pragma once
// What the controller needs from the main window. The desktop window implements it with its
// controls and dialogs; the command-line tool with console output; tests with a recorder.
// Every function is called on the thread that owns the records (the UI thread).

#include <string>

#include "device/ModelUpdate.h"

namespace norvane {

enum class ConnectState { Disconnected, Connecting, Connected };

class ControlView {
public:
    virtual ~ControlView() = default;

    // The Connect button's state.
    virtual void setConnectState(ConnectState) {}
    // The one-button message box: title "${tips}", this text, button "${confirm}". The text is
    // a ${key}, or a formatted text already resolved.
    virtual void showMessage(const std::string& text) = 0;
    // Before connecting: close the firmware-upgrade and mixer windows; before disconnecting,
    // the mixer window.
    virtual void closeChildWindows(bool upgradeWindowToo) { (void)upgradeWindowToo; }
    // The loading window (messages 1274 and 1275).
    virtual void showLoading(bool) {}
    // A device event changed the records: refresh the controls it concerns.
    virtual void modelUpdated(const ModelUpdate&) {}
    // Redraw the response curves; `selectedBand` -1 for none.
    virtual void updateEqualizer(int selectedBand) { (void)selectedBand; }
    // The device runs its loader: "${device_status_unnormal}", then the upgrade window.
    virtual void deviceInLoader() {}
    // The device's firmware is older than the built-in one.
    virtual void forceUpdate() {}
    // The device came back while a forced update runs.
    virtual void forcedUpdateDeviceBack() {}
    // The device was unplugged (the plug-out notice, unless an upgrade is under way).
    virtual void pluggedOut() {}
    // The user's firmware-upgrade window is open (no plug-out notice then).
    virtual bool upgradeWindowOpen() const { return false; }
};

}  // namespace norvane
