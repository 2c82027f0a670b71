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

#include "core/Facts.h"
#include "model/TuningModel.h"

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

// What one band row of the equalizer editor shows (eq_freq_%d, eq_q_%d, eq_gain_%d, eq_slider_%d,
// pt_enable_%d).
struct BandRow {
    std::string freqText;  // "%d" Hz
    std::string qText;     // "%.2f"
    std::string gainText;  // "%.1f" dB
    int sliderTenths = 0;  // the gain slider, tenths of a dB
    bool pointOn =
        false;  // pt_enable_%d checked: the band acts (enabled, gain not 0, not bypassed)
    bool enabled = false;        // the row is in use: its gain edit, slider and point take input
    bool freqQEditable = false;  // its frequency and Q edits take input (parametric mode)
    bool operator==(const BandRow&) const = default;
};

// The two crossover filters of the edited output.
enum class Filter { HighPass, LowPass };

// What a filter's controls show (hp_type, hp_slop, hp_freq or the lp_ ones).
struct CrossoverShown {
    int typeIndex = 1;             // the type combo's item: the type code 1..3
    int slopeIndex = 0;            // the slope combo's item: the slope code 0..8
    std::string freqText;          // "%dHz"
    bool oddSlopesHidden = false;  // Linkwitz-Riley: slope items 1, 3, 5 and 7 cannot be chosen
    bool operator==(const CrossoverShown&) const = default;
};

// One band as the curve control draws it.
struct CurveBand {
    float gain = 0.0f;  // dB; 0 for a disabled band or a bypassed output
    float q = 0.0f;
    int freq = 0;  // Hz
    bool enable = false;
    bool operator==(const CurveBand&) const = default;
};

// Everything the response chart draws.
struct CurveScene {
    std::vector<CurveBand> bands;  // the edited output's bands in use (eqSize of them)
    int selectedBand = -1;         // the band highlighted, -1 for none
    int hpFreq = 0, lpFreq = 0;    // the edited output's crossover corners, Hz
    std::array<ResponseCurve, kOutputCount> curves{};  // the six outputs' responses
    int currentChannel = 0;                            // drawn highlighted
    std::array<bool, kOutputCount> visible{};          // other outputs drawn (ch_show_%d)
};

// The equalizer and crossover editor of the current output, and the response curves. Each call
// carries everything its controls show; the view keeps no state of its own about the record.
class EqualizerView {
public:
    virtual ~EqualizerView() = default;
    // The editor now edits output `ch` (its title names it).
    virtual void channelSelected(int ch) = 0;
    // Band row `b` (0..30) shows `row`; rows beyond the output's band count come disabled.
    virtual void showBandRow(int b, const BandRow& row) = 0;
    virtual void showCrossover(Filter filter, const CrossoverShown& shown) = 0;
    // btn_bypass: "${restore_eq}" when `bypassed` (a click offers to restore the bands), else
    // "${bypass_eq}".
    virtual void showBypassButton(bool bypassed) = 0;
    // btn_arg_eq: checked with "${peq_mode}" in parametric mode, unchecked with "${geq_mode}"
    // in graphic mode; the curve control drags frequencies too only in parametric mode.
    virtual void showEqMode(bool parametric) = 0;
    // Redraw the response chart, and the ch_show_%d options from `scene.visible`.
    virtual void showCurve(const CurveScene& scene) = 0;
    // The band gain slider's range in tenths of a dB (the same for every row). Band gains are
    // kept within it.
    struct GainRange {
        int min = -180;
        int max = 120;
    };
    virtual GainRange bandGainRange() const = 0;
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
