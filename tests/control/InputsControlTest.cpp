// The input source and the routing of inputs: what the record holds, what the selectors show,
// what the amplifier receives; and the main-volume poll that follows a source switch.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

#include "control/MainVolumePoll.h"
#include "device/protocol/Protocol.h"
#include "support/ControllerHarness.h"

namespace norvane {
namespace {

using namespace proto;

class Inputs : public test::ConnectedControllerTest {};

// A source switch shows the new source's routing on every output, switches the device and
// polls its volume; while disconnected only the display changes.
TEST_F(Inputs, InputSourceSwitch) {
    m().inputs[5][0] = 0b1010;
    m().inputs[5][5] = 0b0001;
    manager->SetInputSource(5);
    EXPECT_EQ(m().source, 5);
    EXPECT_EQ(view.source, 5);
    EXPECT_EQ(view.inputs[0], 0b1010);
    EXPECT_EQ(view.inputs[5], 0b0001);
    EXPECT_TRUE(manager->mainVolumePolling());
    EXPECT_EQ(sent(), (std::vector<emu::ReceivedCommand>{{1, dsp::SOURCE, OP_SET, {0x56}}}));
    manager->SetInputSource(9);  // not a source
    EXPECT_EQ(m().source, 5);
    manager->DisconnectDevice();
    amp->clearReceived();
    EXPECT_FALSE(manager->mainVolumePolling());  // disconnecting ended it
    manager->SetInputSource(2);
    EXPECT_EQ(view.source, 2);
    EXPECT_FALSE(manager->mainVolumePolling());
    EXPECT_TRUE(amp->received().empty());
}

// An output's input option routes the input of the current source; switched on at level 0 it
// gets the full level, and off keeps the level.
TEST_F(Inputs, ChannelInputOptions) {
    manager->SetInputSource(5);
    sent();
    m().inputs[5][3] = 0;
    m().inputMixVolume[5][0][3] = 0;
    m().inputMixVolume[5][1][3] = 40;
    manager->SetChannelInput(1, 3, true);
    manager->SetChannelInput(2, 3, true);
    EXPECT_EQ(m().inputs[5][3], 0b11);
    EXPECT_EQ(m().inputMixVolume[5][0][3], 100);
    EXPECT_EQ(m().inputMixVolume[5][1][3], 40);
    const auto got = sent();
    ASSERT_EQ(got.size(), 3u);  // mask, level of input 1, mask
    EXPECT_EQ(got[0].sub, dsp::MIX_CH);
    EXPECT_EQ(got[1].sub, dsp::INPUT_MIX_TRIM);
    EXPECT_EQ(got[2].sub, dsp::MIX_CH);
    manager->SetChannelInput(1, 3, false);
    EXPECT_EQ(m().inputs[5][3], 0b10);
    EXPECT_EQ(m().inputMixVolume[5][0][3], 100);
    EXPECT_EQ(sent().size(), 1u);
    for (auto [input, out] : {std::pair{0, 0}, {7, 0}, {1, 6}, {1, -1}})
        manager->SetChannelInput(input, out, true);
    EXPECT_TRUE(sent().empty());
}

// After a source switch the amplifier is asked for its main volume until it answers.
TEST_F(Inputs, SourceSwitchPollsTheMainVolumeUntilItIsReported) {
    manager->SetInputSource(2);
    ASSERT_TRUE(manager->mainVolumePolling());
    // The first query follows a second later; its answer ends the polling.
    EXPECT_TRUE(
        pump->runUntil([&] { return !manager->mainVolumePolling(); }, std::chrono::seconds(5)));
    const auto got = sent();
    const auto queries = std::count_if(got.begin(), got.end(), [](const emu::ReceivedCommand& c) {
        return c.sub == dsp::MAIN_VOLUME && c.op == OP_GET;
    });
    EXPECT_EQ(queries, 1);
}

// The poll on its own: one query per period up to its count; a stop ends it, a start begins it
// again from the full count.
TEST(MainVolumePollTest, CountsItsQueriesAndStops) {
    std::atomic<int> queries{0};
    MainVolumePoll poll([&] { ++queries; }, std::chrono::milliseconds(5), 3);
    EXPECT_FALSE(poll.running());
    poll.start();
    for (int i = 0; i < 400 && poll.running(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_FALSE(poll.running());
    EXPECT_EQ(queries.load(), 3);
    poll.start();
    poll.stop();
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_EQ(queries.load(), 3);  // stopped before its first period ended
}

}  // namespace
}  // namespace norvane
