#pragma once
// What the controller's collaborators need from the windows, one interface per concern. Every
// function is pure: a window that forgets one does not compile. The desktop window implements
// them with its controls and dialogs, the command-line tool with console output (or, for what a
// console does not show, explicitly nothing), tests with recorders.
//
// Every function is called on the thread that owns the records (the UI thread).

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace norvane {

enum class ConnectState { Disconnected, Connecting, Connected };

// Notices and questions: the one-button message box (title "${tips}", button "${confirm}") and
// the question boxes. Texts are ${key}s, or texts formatted and resolved already.
class DialogView {
public:
    virtual ~DialogView() = default;
    virtual void showMessage(const std::string& text) = 0;
    // A question with up to three buttons; 1 for the first, 0 for the second or closing, 2 for
    // the third.
    virtual int ask(const std::string& text, const std::vector<std::string>& buttons) = 0;
    // The link question: 0 cancelled, 1 "${copy_left_to_right}", 2 "${copy_right_to_left}".
    virtual int askLinkDirection() = 0;
    // A short notice that does not stop the user: a setting the amplifier did not take
    // (refused, or unanswered twice), named by `setting`; its control shows the value read back
    // from the amplifier.
    virtual void settingNotTaken(const std::string& setting) = 0;
};

// Connecting and the read-back.
class ConnectionView {
public:
    virtual ~ConnectionView() = default;
    // The Connect button's state.
    virtual void setConnectState(ConnectState state) = 0;
    // The loading window (messages 1274 and 1275).
    virtual void showLoading(bool show) = 0;
    // Before connecting: close the firmware-upgrade and mixer windows; before disconnecting,
    // the mixer window.
    virtual void closeChildWindows(bool upgradeWindowToo) = 0;
    // The device was unplugged: the plug-out notice.
    virtual void pluggedOut() = 0;
};

// The amplifier's firmware: its loader, and the update the program offers.
class UpgradeView {
public:
    virtual ~UpgradeView() = default;
    // The device runs its loader: "${device_status_unnormal}", then the upgrade window.
    virtual void deviceInLoader() = 0;
    // The device's firmware is older than the built-in one.
    virtual void forceUpdate() = 0;
    // The device came back while a forced update runs.
    virtual void forcedUpdateDeviceBack() = 0;
    // The user's firmware-upgrade window is open (no plug-out notice then).
    virtual bool upgradeWindowOpen() const = 0;
};

// The output strips, the main volume and the amplifier switch.
class OutputStripsView {
public:
    virtual ~OutputStripsView() = default;
    // A channel's volume slider (tenths of dB) and edit text ("%ddB" or "${off}").
    virtual void showChannelVolume(int ch, int sliderTenths, const std::string& text) = 0;
    // A channel's delay slider (microseconds) and edit text in the display unit.
    virtual void showChannelDelay(int ch, int sliderMicros, const std::string& text) = 0;
    virtual void showChannelMute(int ch, bool muted) = 0;
    // The phase option and its text ("${reverse phase}" or "${positive_phase}").
    virtual void showChannelPhase(int ch, bool reversed, const std::string& text) = 0;
    virtual void showSynchronize(int ch, bool checked) = 0;
    // The channel selector options (ch_enable_%d) and the speaker marks checked (roles).
    virtual void showChannelSelection(const std::array<bool, 6>& selected,
                                      const std::vector<int>& checkedSpeakers) = 0;
    // An output's role button text (a ${key}).
    virtual void showRoleButton(int ch, const std::string& text) = 0;
    // The speaker marks shown: the roles held by outputs (1..24).
    virtual void showSpeakerIcons(const std::vector<int>& visibleRoles) = 0;
    virtual void setRoleButtonsEnabled(bool enabled) = 0;
    virtual void setSynchronizeEnabled(bool enabled) = 0;
    virtual void showLinkButton(bool checked, bool enabled) = 0;
    virtual void showLockButton(bool checked) = 0;
    // The main volume slider position and edit text ("%d", "${off}", or a dash when unknown).
    virtual void showMainVolume(int position, const std::string& text) = 0;
    virtual void showMainMute(bool muted) = 0;
    // The amplifier button: text "${amp_on}"/"${amp_off}", checked and coloured by state.
    virtual void showAmpState(bool on) = 0;
};

// The equalizer and crossover editor of the current output, and the response curves.
class EqualizerView {
public:
    virtual ~EqualizerView() = default;
    // The channel now edited: refresh its crossover, band and bypass controls.
    virtual void channelSelected(int ch) = 0;
    // Redraw the response curves; `selectedBand` -1 for none.
    virtual void updateEqualizer(int selectedBand) = 0;
};

// The input source and the inputs that feed each output.
class InputsView {
public:
    virtual ~InputsView() = default;
    // The input-source selector (source index 0..8).
    virtual void showSource(int source) = 0;
    // An output's input options for the current source: bit i checked = input i feeds it.
    virtual void showChannelInputs(int ch, int mask) = 0;
};

// The scene window, while it is open (it registers itself with the controller).
class ScenesView {
public:
    virtual ~ScenesView() = default;
    // The amplifier acknowledged saving scene `scene` (1..10).
    virtual void sceneSaved(int scene) = 0;
    virtual void sceneDeleted(int scene) = 0;
    // The amplifier's current scene (0: none).
    virtual void currentScene(int scene) = 0;
};

// The DSP memory window, while it is open.
class MemoryView {
public:
    virtual ~MemoryView() = default;
    // The amplifier answered a read of the word at `address`.
    virtual void showMemoryWord(uint32_t address, uint32_t data) = 0;
};

// Everything the main window shows: the program's window implements it whole.
class ControlView : public DialogView,
                    public ConnectionView,
                    public UpgradeView,
                    public OutputStripsView,
                    public EqualizerView,
                    public InputsView {};

}  // namespace norvane
