#pragma once
// What the controller needs from the main window. The desktop window implements it with its
// controls and dialogs; the command-line tool with console output; tests with a recorder.
// Every function is called on the thread that owns the records (the UI thread).

#include <array>
#include <string>
#include <vector>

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

    // --- Output strips and the main volume ------------------------------------------------
    // A question with up to three buttons (${key} texts); returns 1 for the first button, 0
    // for the second or closing, 2 for the third.
    virtual int ask(const std::string& text, const std::vector<std::string>& buttons) {
        (void)text;
        (void)buttons;
        return 0;
    }
    // The link question: 0 cancelled, 1 "${copy_left_to_right}", 2 "${copy_right_to_left}".
    virtual int askLinkDirection() { return 0; }
    // A channel's volume slider (tenths of dB) and edit text ("%ddB" or "${off}").
    virtual void showChannelVolume(int ch, int sliderTenths, const std::string& text) {
        (void)ch, (void)sliderTenths, (void)text;
    }
    // A channel's delay slider (microseconds) and edit text in the display unit.
    virtual void showChannelDelay(int ch, int sliderMicros, const std::string& text) {
        (void)ch, (void)sliderMicros, (void)text;
    }
    virtual void showChannelMute(int ch, bool muted) { (void)ch, (void)muted; }
    // The phase option and its text ("${reverse phase}" or "${positive_phase}").
    virtual void showChannelPhase(int ch, bool reversed, const std::string& text) {
        (void)ch, (void)reversed, (void)text;
    }
    virtual void showSynchronize(int ch, bool checked) { (void)ch, (void)checked; }
    // The channel selector options (ch_enable_%d) and the speaker icons checked (roles).
    virtual void showChannelSelection(const std::array<bool, 6>& selected,
                                      const std::vector<int>& checkedSpeakers) {
        (void)selected, (void)checkedSpeakers;
    }
    // The channel now edited: refresh its crossover, band and bypass controls.
    virtual void channelSelected(int ch) { (void)ch; }
    // An output's role button text (a ${key}).
    virtual void showRoleButton(int ch, const std::string& text) { (void)ch, (void)text; }
    // The speaker icons shown: the roles held by outputs (1..24).
    virtual void showSpeakerIcons(const std::vector<int>& visibleRoles) { (void)visibleRoles; }
    virtual void setRoleButtonsEnabled(bool enabled) { (void)enabled; }
    virtual void setSynchronizeEnabled(bool enabled) { (void)enabled; }
    virtual void showLinkButton(bool checked, bool enabled) { (void)checked, (void)enabled; }
    virtual void showLockButton(bool checked) { (void)checked; }
    // The main volume slider position and edit text ("%d" or "${off}").
    virtual void showMainVolume(int position, const std::string& text) {
        (void)position, (void)text;
    }
    virtual void showMainMute(bool muted) { (void)muted; }
    // The amplifier button: text "${amp_on}"/"${amp_off}", checked and coloured by state.
    virtual void showAmpState(bool on) { (void)on; }
    // The input-source selector (source index 0..8).
    virtual void showSource(int source) { (void)source; }
    // The device switched its input source and reports its main volume anew: poll it for a
    // while.
    virtual void startMainVolumePolling() {}
    // An output's input options for the current source: bit i checked = input i feeds it.
    virtual void showChannelInputs(int ch, int mask) { (void)ch, (void)mask; }
};

}  // namespace norvane
