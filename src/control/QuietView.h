/*
 * Every override either does nothing or returns a fixed value, and no state is kept between calls,
 * so calls may come in any order. A command-line tool or benchmark can derive from it and override
 * only the calls whose output it needs.
 */
#pragma once
// A view that shows nothing and declines every question: the base of programs without
// windows (the command-line tool, benchmarks), which override what they do report.

#include "control/ControlView.h"

namespace norvane {

// All members are public overrides with no fields; a subclass replaces only the calls it needs.
class QuietView : public ControlView {
public:
    void showMessage(const std::string&) override {}
    // Returns 0 for any question and any list of choices, including an empty list, and shows no
    // prompt; a caller that acts on the answer always follows its branch for 0.
    int ask(const std::string&, const std::vector<std::string>&) override { return 0; }
    // Like ask, a constant 0 with no prompt.
    int askLinkDirection() override { return 0; }
    void settingNotTaken(const std::string&) override {}
    void setConnectState(ConnectState) override {}
    void showLoading(bool) override {}
    void closeChildWindows(bool) override {}
    void pluggedOut() override {}
    void deviceInLoader() override {}
    void forceUpdate() override {}
    void forcedUpdateDeviceBack() override {}
    // Always false, since this view never opens an upgrade window.
    bool upgradeWindowOpen() const override { return false; }
    void showChannelVolume(int, int, const std::string&) override {}
    void showChannelDelay(int, int, const std::string&) override {}
    void showChannelMute(int, bool) override {}
    void showChannelPhase(int, bool, const std::string&) override {}
    void showSynchronize(int, bool) override {}
    void showChannelSelection(const std::array<bool, 6>&, const std::vector<int>&) override {}
    void showRoleButton(int, const std::string&) override {}
    void showSpeakerIcons(const std::vector<int>&) override {}
    void setRoleButtonsEnabled(bool) override {}
    void setSynchronizeEnabled(bool) override {}
    void showLinkButton(bool, bool) override {}
    void showLockButton(bool) override {}
    void showMainVolume(int, const std::string&) override {}
    void showMainMute(bool) override {}
    void showAmpState(bool) override {}
    void channelSelected(int) override {}
    void showBandRow(int, const BandRow&) override {}
    void showCrossover(Filter, const CrossoverShown&) override {}
    void showBypassButton(bool) override {}
    void showEqMode(bool) override {}
    void showCurve(const CurveScene&) override {}
    // A value-initialized GainRange: whatever its members default to, not limits read from any
    // device.
    GainRange bandGainRange() const override { return {}; }
    void showSource(int) override {}
    void showChannelInputs(int, int) override {}
};

}  // namespace norvane
