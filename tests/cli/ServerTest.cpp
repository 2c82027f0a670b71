// norvane-dspctl emulate against clients that misbehave, and what a turned-away client is
// told. Guards (`timeout`, read limits) only keep a broken build from hanging the run.
#include <gtest/gtest.h>

#include <vector>

#include "device/protocol/Protocol.h"
#include "support/ChildProcess.h"
#include "support/Emulator.h"
#include "support/RawClient.h"

namespace norvane {
namespace {

using namespace proto;
using test::Emulator;
using test::RawClient;
using test::ToolRun;

// Runs the tool with `args` under a 30 s guard; standard error is kept with the output.
ToolRun dspctl(const std::string& args) {
    return test::runCommand("timeout 30 " + test::dspctlPath() + " " + args + " 2>&1");
}

// The holder takes the emulator's only session first. Each of the three commands must then be
// turned away with exit code 7 and the reason. Once the holder closes, the same call exits 0,
// which shows the refusal came from the held session and that the session is free again.
TEST(Servers, ClientTurnedAwayExitsSevenWithTheReason) {
    Emulator e;
    ASSERT_NE(e.port, 0);
    RawClient holder(e.port);
    ASSERT_TRUE(holder.served());
    const std::string spf = ::testing::TempDir() + "in_use.spf";
    for (const std::string& command :
         std::vector<std::string>{"call Get_Source", "sync", "dump " + spf}) {
        SCOPED_TRACE(command);
        // The device argument comes before the command, so the one emulator serves every command
        // in the loop.
        const ToolRun r = dspctl(e.device + " " + command);
        EXPECT_EQ(r.exitCode, 7);
        EXPECT_NE(r.out.find("the amplifier is in use by another program"), std::string::npos)
            << r.out;
    }
    holder.close();
    EXPECT_EQ(dspctl(e.device + " call Get_Source").exitCode, 0);
}

// Twenty raw clients connect and send nothing. The sync still has to end as a turned-away client,
// with 7, inside its own 1000 ms limit rather than by the 30 s guard.
TEST(Servers, IdleConnectionsHoldUpNoTimedSync) {
    Emulator e;
    ASSERT_NE(e.port, 0);
    std::vector<std::unique_ptr<RawClient>> idle;
    for (int i = 0; i < 20; ++i) idle.push_back(std::make_unique<RawClient>(e.port));
    EXPECT_EQ(dspctl("--timeout-ms 1000 " + e.device + " sync").exitCode, 7);
}

// The listener accepts connections but never answers. Both a single call and a sync must give up
// within the 300 ms limit and exit 3.
TEST(Servers, OpeningIsBoundedByTimeoutMs) {
    test::UnansweredListener listener;
    ASSERT_NE(listener.port(), 0);
    const std::string device = "--device tcp:127.0.0.1:" + std::to_string(listener.port());
    EXPECT_EQ(dspctl("--timeout-ms 300 " + device + " call Get_Source").exitCode, 3);
    EXPECT_EQ(dspctl("--timeout-ms 300 " + device + " sync").exitCode, 3);
}

// The flooder sends 200000 copies of a volume query and leaves its scope without reading any
// answer. The next client must get only the answer to its own command.
TEST(Servers, FloodingClientLeavesNoStaleAnswerBehind) {
    Emulator e;
    ASSERT_NE(e.port, 0);
    {
        RawClient flooder(e.port, 4096);
        ASSERT_TRUE(flooder.connected());
        const auto ask = RawClient::wireReport(CMD_DSP, dsp::MAIN_VOLUME, OP_GET, {});
        EXPECT_GT(flooder.flood(ask, 200000), 0);
    }  // leaves without reading one answer
    const ToolRun r = dspctl(e.device + " call Main_Volume_Ctrl 30");
    EXPECT_EQ(r.exitCode, 0);
    // The sent command, then its acknowledgement: no level meant for the flooder.
    const size_t answer = r.out.find('\n') + 1;
    EXPECT_EQ(r.out.substr(answer),
              "{\"class\":1,\"class_name\":\"CMD_DSP\",\"subcommand\":2,\"op\":238,"
              "\"op_name\":\"OP_ACK\",\"data\":[10]}\n");
}

TEST(Servers, IdleClientIsDisconnectedAfterTheChosenTime) {
    // The idle limit is set to one second. readUntilClosed waits up to 10000, so a build that
    // never drops the client fails instead of hanging.
    Emulator e({"--idle-timeout-s", "1"});
    ASSERT_NE(e.port, 0);
    RawClient idle(e.port);
    ASSERT_TRUE(idle.served());
    const RawClient::Received r = idle.readUntilClosed(10000);
    EXPECT_TRUE(r.closed);
    EXPECT_TRUE(r.bytes.empty());
    // After the idle client is dropped, a new client is served normally.
    EXPECT_EQ(dspctl(e.device + " call Get_Source").exitCode, 0);
}

// Every case here is a usage error with exit 2: a negative limit, 86401, a word instead of a
// number, and relay without --listen.
TEST(Servers, IdleTimeoutValues) {
    const std::pair<const char*, int> cases[] = {
        {"emulate --listen 127.0.0.1:0 --idle-timeout-s -1", 2},
        {"emulate --listen 127.0.0.1:0 --idle-timeout-s 86401", 2},
        {"relay --listen 127.0.0.1:0 --idle-timeout-s soon", 2},
        {"relay --idle-timeout-s 5", 2},  // no --listen
    };
    for (const auto& [args, exitCode] : cases) {
        SCOPED_TRACE(args);
        EXPECT_EQ(dspctl(args).exitCode, exitCode);
    }
}

}  // namespace
}  // namespace norvane
