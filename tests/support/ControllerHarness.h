#pragma once
// An EqualizerManager on a virtual amplifier, with a recording view and a message pump: the
// desktop program's controller without its window.

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>
#include <set>
#include <string>
#include <vector>

#include "control/EqualizerManager.h"
#include "control/MessagePump.h"
#include "emu/VirtualBackend.h"

namespace norvane::test {

class RecordingView : public ControlView {
public:
    void setConnectState(ConnectState s) override { states.push_back(s); }
    void showMessage(const std::string& text) override { messages.push_back(text); }
    void showLoading(bool on) override { loading = on; }
    void deviceInLoader() override { inLoader = true; }
    void forceUpdate() override { forceUpdates++; }
    void forcedUpdateDeviceBack() override { deviceBack = true; }
    void pluggedOut() override { plugOutNotices++; }
    bool upgradeWindowOpen() const override { return upgradeOpen; }

    std::vector<ConnectState> states;
    std::vector<std::string> messages;
    bool loading = false;
    bool inLoader = false;
    int forceUpdates = 0;
    bool deviceBack = false;
    int plugOutNotices = 0;
    bool upgradeOpen = false;
};

class ControllerTest : public ::testing::Test {
protected:
    void SetUp() override { build(); }

    void build() {
        manager.reset();
        amp = std::make_shared<emu::VirtualAmplifier>(identity);
        manager = std::make_unique<EqualizerManager>(std::make_shared<emu::VirtualBackend>(amp),
                                                     view);
        manager->SetMarkerCheck([this](const std::string& name) { return markers.count(name) > 0; });
        manager->link().SetWaitCap(waitCapMs);
        pump = std::make_unique<MessagePump>(*manager);
    }

    // Runs `job` on a job thread while this thread handles the messages it causes.
    void runJob(const std::function<void()>& job) {
        std::atomic<bool> done{false};
        std::thread worker([&] {
            job();
            done = true;
        });
        EXPECT_TRUE(pump->runUntil([&] { return done.load(); }, std::chrono::seconds(60)));
        worker.join();
        pump->drain();
    }

    // Connects and waits until the read-back is over.
    void connect() { ASSERT_TRUE(ConnectAndSync(*manager, *pump, std::chrono::seconds(30))); }

    emu::VirtualAmplifier::Identity identity;
    unsigned waitCapMs = 2000;
    std::set<std::string> markers;
    RecordingView view;
    std::shared_ptr<emu::VirtualAmplifier> amp;
    std::unique_ptr<EqualizerManager> manager;
    std::unique_ptr<MessagePump> pump;
};

}  // namespace norvane::test
