// Hot plug by presence: removals and arrivals from connection checks.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/PresenceWatcher.h"

namespace norvane::platform {
namespace {

using namespace std::chrono_literals;

class Presence : public ::testing::Test {
protected:
    void SetUp() override {
        PresenceChecks checks;
        checks.linkOpen = [this] { return open.load(); };
        checks.linkGone = [this] { return gone.load(); };
        checks.probe = [this] {
            if (linkOpensDuringProbe.exchange(false)) {
                open = true;   // the program's own connection was made meanwhile...
                gone = true;   // ...and dropped again before the next round
                return false;  // the relay turned the probe away while serving it
            }
            return reachable.load();
        };
        checks.name = "HID#VID_0483&PID_5750#tcp:127.0.0.1:7000";
        checks.period = 2ms;
        watcher = MakePresenceWatcher(checks);
        ASSERT_TRUE(watcher->start([this](bool arrived, const std::string& name) {
            std::lock_guard lock(mutex);
            events.push_back(arrived);
            lastName = name;
        }));
    }
    void TearDown() override { watcher->stop(); }

    // The events seen once the watcher has had time for several rounds.
    std::vector<bool> settle() {
        std::this_thread::sleep_for(40ms);
        std::lock_guard lock(mutex);
        return events;
    }

    std::atomic<bool> open{true}, gone{false}, reachable{true}, linkOpensDuringProbe{false};
    std::unique_ptr<DeviceWatcher> watcher;
    std::mutex mutex;
    std::vector<bool> events;
    std::string lastName;
};

TEST_F(Presence, DroppedConnectionIsOneRemovalAndItsReturnOneArrival) {
    EXPECT_TRUE(settle().empty());
    gone = true;
    reachable = false;
    EXPECT_EQ(settle(), (std::vector<bool>{false}));
    open = false;  // the program disconnects on the removal
    gone = false;
    EXPECT_EQ(settle(), (std::vector<bool>{false}));
    reachable = true;
    EXPECT_EQ(settle(), (std::vector<bool>{false, true}));
    EXPECT_EQ(lastName, "HID#VID_0483&PID_5750#tcp:127.0.0.1:7000");
}

TEST_F(Presence, LinkThatOpensWhileAProbeIsTurnedAwayIsStillReportedRemoved) {
    linkOpensDuringProbe = true;
    open = false;
    EXPECT_EQ(settle(), (std::vector<bool>{false}));
}

TEST_F(Presence, UserDisconnectWhileReachableIsNoArrival) {
    open = false;
    EXPECT_TRUE(settle().empty());
}

TEST_F(Presence, DeviceMissingAtStartArrivesWhenItAppears) {
    open = false;
    reachable = false;
    EXPECT_TRUE(settle().empty());
    reachable = true;
    EXPECT_EQ(settle(), (std::vector<bool>{true}));
}

}  // namespace
}  // namespace norvane::platform
