/*
 * A RecordingView stands in for the window: each ControlView call only stores its arguments in
 * public fields, which tests read back. ControllerTest builds a virtual amplifier, a
 * VirtualBackend on it, an EqualizerManager that reports to that view, and a MessagePump for the
 * manager's messages. ConnectedControllerTest also connects and then clears what the amplifier
 * received, so sent() shows only what a test's own steps caused. runJob lets a job run on a worker
 * thread while the test thread pumps the messages it posts.
 */
#pragma once
// An EqualizerManager on a virtual amplifier, with a recording view and a message pump: the
// desktop program's controller without its window.

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "control/EqualizerManager.h"
#include "control/MessagePump.h"
#include "emu/VirtualBackend.h"

namespace norvane::test {

class RecordingView : public ControlView {
public:
    // Each state is appended, so tests can check the whole order of connection states.
    void setConnectState(ConnectState s) override { states.push_back(s); }
    void showMessage(const std::string& text) override { messages.push_back(text); }
    void showLoading(bool on) override { loading = on; }
    void deviceInLoader() override { inLoader = true; }
    void forceUpdate() override { forceUpdates++; }
    void forcedUpdateDeviceBack() override { deviceBack = true; }
    void pluggedOut() override { plugOutNotices++; }
    bool upgradeWindowOpen() const override { return upgradeOpen; }
    // Each question's text is recorded and the preset answer (1 unless a test changes it) is
    // returned; the button labels are ignored.
    int ask(const std::string& text, const std::vector<std::string>&) override {
        questions.push_back(text);
        return answer;
    }
    // Recorded as the question "link", so it appears in questions in order with the texts from
    // ask().
    int askLinkDirection() override {
        questions.push_back("link");
        return linkAnswer;
    }
    void showChannelVolume(int ch, int slider, const std::string& text) override {
        volumeSlider[ch] = slider;
        volumeText[ch] = text;
    }
    void showChannelDelay(int ch, int slider, const std::string& text) override {
        delaySlider[ch] = slider;
        delayText[ch] = text;
    }
    void showChannelSelection(const std::array<bool, 6>& sel,
                              const std::vector<int>& speakers) override {
        selection = sel;
        checkedSpeakers = speakers;
    }
    void showRoleButton(int ch, const std::string& text) override { roleText[ch] = text; }
    void showLinkButton(bool checked, bool enabled) override {
        linkChecked = checked;
        linkEnabled = enabled;
    }
    void showLockButton(bool checked) override { lockChecked = checked; }
    void setRoleButtonsEnabled(bool enabled) override { roleButtonsEnabled = enabled; }
    void showMainVolume(int position, const std::string& text) override {
        mainPosition = position;
        mainText = text;
    }
    void showAmpState(bool on) override { ampOn = on; }
    void showSource(int s) override { source = s; }
    void showChannelInputs(int ch, int mask) override { inputs[static_cast<size_t>(ch)] = mask; }
    void closeChildWindows(bool upgradeWindowToo) override {
        childWindowsClosed.push_back(upgradeWindowToo);
    }
    void settingNotTaken(const std::string& setting) override { notTaken.push_back(setting); }
    void showChannelMute(int ch, bool muted) override { mutes[static_cast<size_t>(ch)] = muted; }
    void showChannelPhase(int ch, bool reversed, const std::string& text) override {
        phases[static_cast<size_t>(ch)] = reversed;
        phaseText[static_cast<size_t>(ch)] = text;
    }
    void showSynchronize(int ch, bool checked) override {
        synchronized[static_cast<size_t>(ch)] = checked;
    }
    void showSpeakerIcons(const std::vector<int>& roles) override { speakerIcons = roles; }
    void setSynchronizeEnabled(bool enabled) override { synchronizeEnabled = enabled; }
    void showMainMute(bool muted) override { mainMuted = muted; }
    void channelSelected(int ch) override { selectedChannels.push_back(ch); }
    void showBandRow(int b, const BandRow& row) override { bandRows[static_cast<size_t>(b)] = row; }
    void showCrossover(Filter f, const CrossoverShown& shown) override {
        // Index 0 holds the high-pass crossover; any other filter goes to index 1.
        crossover[f == Filter::HighPass ? 0 : 1] = shown;
    }
    void showBypassButton(bool bypassed) override { bypassShown = bypassed; }
    void showEqMode(bool parametric) override { parametricShown = parametric; }
    void showCurve(const CurveScene& scene) override {
        // One entry per redraw, holding that redraw's selected band, so tests can count redraws as
        // well as inspect the last scene.
        redraws.push_back(scene.selectedBand);
        curve = scene;
    }
    // Always returns a default-constructed range.
    GainRange bandGainRange() const override { return {}; }

    std::vector<ConnectState> states;
    std::vector<std::string> messages;
    bool loading = false;
    bool inLoader = false;
    int forceUpdates = 0;
    bool deviceBack = false;
    int plugOutNotices = 0;
    bool upgradeOpen = false;
    std::vector<std::string> questions;
    int answer = 1;
    int linkAnswer = 1;
    std::array<int, 6> volumeSlider{}, delaySlider{};
    std::array<std::string, 6> volumeText, delayText, roleText;
    std::array<bool, 6> selection{};
    std::vector<int> checkedSpeakers;
    bool linkChecked = false, linkEnabled = true, lockChecked = false, roleButtonsEnabled = true;
    // Stays -1 until showMainVolume is first called; source and each entry of inputs use -1 the
    // same way.
    int mainPosition = -1;
    std::string mainText;
    bool ampOn = true;
    int source = -1;
    std::array<int, 6> inputs{-1, -1, -1, -1, -1, -1};
    std::vector<bool> childWindowsClosed;
    std::vector<std::string> notTaken;
    std::array<bool, 6> mutes{}, phases{}, synchronized{};
    std::array<std::string, 6> phaseText;
    std::vector<int> speakerIcons;
    bool synchronizeEnabled = true, mainMuted = false;
    std::vector<int> selectedChannels, redraws;
    std::array<BandRow, 31> bandRows{};
    std::array<CrossoverShown, 2> crossover{};  // high-pass, low-pass
    bool bypassShown = false, parametricShown = false;
    CurveScene curve;
};

class ControllerTest : public ::testing::Test {
protected:
    void SetUp() override { build(); }

    void build() {
        // The old manager is destroyed before a new amplifier is made, so a test that changes
        // identity or waitCapMs can call build() again to get a controller made with the new
        // values.
        manager.reset();
        amp = std::make_shared<emu::VirtualAmplifier>(identity);
        manager =
            std::make_unique<EqualizerManager>(std::make_shared<emu::VirtualBackend>(amp), view);
        // Names are looked up in markers on every call, so a test can add markers at any time
        // without rebuilding.
        manager->SetMarkerCheck(
            [this](const std::string& name) { return markers.count(name) > 0; });
        manager->link().SetWaitCap(waitCapMs);
        // The pump drives this particular manager, so it is made again whenever the manager is.
        pump = std::make_unique<MessagePump>(*manager);
    }

    // Runs `job` on a job thread while this thread handles the messages it causes.
    void runJob(const std::function<void()>& job) {
        std::atomic<bool> done{false};
        // The reference captures stay valid because the worker is joined before runJob returns.
        std::thread worker([&] {
            job();
            done = true;
        });
        // The test thread handles messages until the job sets done, for at most 60 seconds; a
        // timeout fails the test, but the test still waits at join.
        EXPECT_TRUE(pump->runUntil([&] { return done.load(); }, std::chrono::seconds(60)));
        worker.join();
        // Handles any messages the job posted just before it finished.
        pump->drain();
    }

    // Connects and waits until the read-back is over.
    void connect() { ASSERT_TRUE(ConnectAndSync(*manager, *pump, std::chrono::seconds(30))); }

    emu::VirtualAmplifier::Identity identity;
    unsigned waitCapMs = 2000;
    std::set<std::string> markers;
    // Members are destroyed in reverse order, so the pump goes before the manager, and the manager
    // before amp and view.
    RecordingView view;
    std::shared_ptr<emu::VirtualAmplifier> amp;
    std::unique_ptr<EqualizerManager> manager;
    std::unique_ptr<MessagePump> pump;
};

// A controller connected to the virtual amplifier, and the commands the amplifier received.
class ConnectedControllerTest : public ControllerTest {
protected:
    void SetUp() override {
        ControllerTest::SetUp();
        // connect() asserts, so a failed connection leaves SetUp with a fatal failure.
        connect();
        // Drops the commands from connecting and the read-back, so the first sent() starts empty.
        amp->clearReceived();
    }
    // The commands received since the last call, once everything queued has been sent.
    std::vector<emu::ReceivedCommand> sent() {
        // Waits up to 5 seconds for the link's queue to empty, so every queued command has reached
        // the amplifier before the list is taken.
        EXPECT_TRUE(manager->link().WaitQueueIdle(5000));
        auto got = amp->received();
        amp->clearReceived();
        return got;
    }
    // The manager's live model, which tests edit directly.
    TuningModel& m() { return manager->live(); }
};

}  // namespace norvane::test
