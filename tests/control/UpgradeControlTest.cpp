// The firmware as the controller sees it: an amplifier in its loader, the forced update offered
// to older firmware, and a connection during a forced update.
#include "device/protocol/Protocol.h"
#include "support/ControllerHarness.h"

namespace norvane {
namespace {

using namespace proto;

// Each test sets identity and markers, then calls build() and connect() itself.
// ForcedUpdateRunningSkipsTheReadBack is the exception: it drives the manager the fixture already
// holds.
class Upgrade : public test::ControllerTest {};

TEST_F(Upgrade, LoaderLeavesTheButtonConnecting) {
    // The loader flag stops connecting part way. The link stays open, but its queue stays off,
    // nothing is loaded and no forced update is offered, so the button stays on Connecting.
    identity.loader = true;
    build();
    connect();
    EXPECT_TRUE(view.inLoader);
    EXPECT_EQ(manager->connectState(), ConnectState::Connecting);
    EXPECT_TRUE(manager->link().IsDeviceOpen());
    EXPECT_FALSE(manager->link().QueueEnabled());
    EXPECT_FALSE(view.loading);
    EXPECT_EQ(view.forceUpdates, 0);
}

TEST_F(Upgrade, OlderFirmwareIsOfferedTheForcedUpdate) {
    struct Case {
        int master, slave;
        bool marker;
        bool offered;
    };
    // Firmware below 1.45 is offered the update: 0.99 and 1.44 are, 1.45 and 2.0 are not. A
    // noForceUpdate.ini marker suppresses the offer even for 0.10 and 1.44.
    const Case cases[] = {{0, 99, false, true}, {1, 44, false, true}, {1, 45, false, false},
                          {2, 0, false, false}, {0, 10, true, false}, {1, 44, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.master << "." << c.slave << " marker " << c.marker);
        identity = {77, c.master, c.slave, false};
        markers.clear();
        if (c.marker) markers.insert("noForceUpdate.ini");
        // The view is reset each case, so forceUpdates counts only this connection's offer.
        view = {};
        build();
        connect();
        EXPECT_EQ(view.forceUpdates, c.offered ? 1 : 0);
        EXPECT_EQ(manager->connectState(), ConnectState::Connected);
    }
}

TEST_F(Upgrade, ForcedUpdateRunningSkipsTheReadBack) {
    manager->SetForcedUpdateRunning(true);
    manager->ConnectDevice(false);
    EXPECT_TRUE(view.deviceBack);
    EXPECT_EQ(manager->connectState(), ConnectState::Connected);
    // Nothing at all reaches the amplifier, so connecting under a forced update sends neither the
    // read-back nor any other command.
    EXPECT_TRUE(amp->received().empty());
}

}  // namespace
}  // namespace norvane
