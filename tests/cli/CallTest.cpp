// norvane-dspctl as a user runs it.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>
#include <vector>

#include "cli/CallCatalog.h"
#include "support/ChildProcess.h"
#include "support/Emulator.h"

namespace norvane {
namespace {

using test::ToolRun;

// Runs the tool with `args`; standard error is dropped.
ToolRun dspctl(const std::string& args) {
    // Standard error goes to /dev/null, so r.out holds only what the tool prints to standard
    // output.
    return test::runCommand(test::dspctlPath() + " " + args + " 2>/dev/null");
}

// Returns the whole string when it has no line break.
std::string firstLine(const std::string& s) {
    return s.substr(0, s.find('\n'));
}

TEST(CallCommand, WritesTheDocumentedPayloads) {
    struct Case {
        const char* args;
        const char* sentPayload;
    };
    // Each case checks that the sent packet, printed first as JSON with a "payload" field, carries
    // exactly these bytes for the given arguments.
    const Case cases[] = {
        {"EQ_Ctrl 0 0 1 5 1000 2.5 -3.5", "[0,0,1,5,3,232,2,5,14,5]"},
        {"Delay_Ctrl 0 0 0 1 2.5 15", "[0,0,0,1,2,1,244,15,0,0]"},
        {"Get_MemData 0x1234", "[52,18,0,0,0,0,0,0]"},
        {"Main_Volume_Ctrl 20.7", "[20]"},
        {"Trim_Ctrl 0 0 0 1 0 3.7", "[0,0,0,1,0,3]"},
        {"SetSceneName 1 Night", "[1,16,78,105,103,104,116,0,0,0,0,0,0,0,0,0,0,0]"},
        {"CH_Link_Ctrl 0 1 1 0 1", "[0,1,1,0,1]"},
        {"Mute_Ch_Ctrl 0 0 3 2", "[0,0,3,2]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        // "--device virtual" needs no hardware or emulator, so every builder can run here.
        const ToolRun r = dspctl(std::string("--device virtual call ") + c.args);
        EXPECT_EQ(r.exitCode, 0);
        const std::string sent = firstLine(r.out);
        EXPECT_NE(sent.find(std::string("\"payload\":") + c.sentPayload), std::string::npos)
            << sent;
    }
}

TEST(CallCommand, PrintsEveryDecodedPacketAsJson) {
    const ToolRun r = dspctl("--device virtual call Hand_Connect");
    ASSERT_EQ(r.exitCode, 0);
    // The first line is the sent packet, and the answer is decoded on the lines after it.
    const std::string answer = r.out.substr(r.out.find('\n') + 1);
    EXPECT_EQ(firstLine(answer),
              "{\"class\":3,\"class_name\":\"CMD_MCU\",\"subcommand\":8,\"op\":221,"
              "\"op_name\":\"OP_UPDATE\",\"data\":[1,77,1,45]}");
}

TEST(CallCommand, ExitCodes) {
    struct Case {
        const char* args;
        int exitCode;
    };
    // Exit codes here are 0 for success, 2 for a usage error (unknown call, wrong argument count,
    // bad value, unknown device or command), and 3 when the device cannot be reached.
    const Case cases[] = {
        {"--device virtual call Get_Source", 0},
        {"--device virtual call PC_Connect 1", 0},
        {"--device virtual call Bogus_Ctrl", 2},
        {"--device virtual call EQ_Ctrl 0 0 1 5 1000 2.5", 2},          // missing gain
        {"--device virtual call Get_Source 1", 2},                      // extra argument
        {"--device virtual call Mute_Ctrl 256", 2},                     // does not fit a byte
        {"--device virtual call EQ_Ctrl 0 0 1 5 1000 abc -3", 2},       // not a number
        {"--device virtual call Delay_Ctrl 0 0 0 2 1 2", 2},            // one value short
        {"--device virtual call SetSceneName 1 ABCDEFGHIJKLMNOPQ", 2},  // 17 bytes
        {"--device virtual call Main_Volume_Ctrl nan", 2},
        {"--device virtual call Trim_Ctrl 0 0 0 1 0 -3.2", 2},  // attenuations are 0 to 60 dB
        {"--device virtual call CH_Link_Ctrl 0 1 19 0 1 0 1 0 1 0 1 0 1 0 1 0 1 0 1 0 1 0 1 0 1 "
         "0 1 0 1 0 1 0 1 0 1 0 1 0 1",
         2},  // 19 pairs do not fit the command
        {"--device nowhere call Get_Source", 2},
        {"--device tcp:127.0.0.1:1 call Get_Source", 3},  // nothing listens on port 1
        {"frobnicate", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        EXPECT_EQ(dspctl(c.args).exitCode, c.exitCode);
    }
}

TEST(CallCommand, HelpListsEveryBuilder) {
    const ToolRun r = dspctl("call --help");
    ASSERT_EQ(r.exitCode, 0);
    // Each catalog name must appear indented by two spaces and followed by a space, so a name that
    // only prefixes a longer one does not count.
    for (const cli::CallEntry& e : cli::callCatalog()) {
        EXPECT_NE(r.out.find(std::string("  ") + e.name + " "), std::string::npos) << e.name;
    }
}

TEST(CallCommand, NoAnswerOverTheRelayExitsOne) {
    // A loader answers only the handshake, so a getter gets no answer.
    test::ChildProcess emulator(
        {test::dspctlPath(), "emulate", "--listen", "127.0.0.1:0", "--loader"});
    // Port 0 lets the system pick a free port. The emulator reports the port it took on its first
    // line, which then becomes the device address.
    const std::string line = emulator.readLine(10000);
    ASSERT_EQ(line.rfind("listening on 127.0.0.1:", 0), 0u) << line;
    const std::string device = "tcp:" + line.substr(std::string("listening on ").size());
    // With no answer to the getter, the tool gives up after the 300 ms timeout and exits with 1.
    EXPECT_EQ(dspctl("--device " + device + " --timeout-ms 300 call Get_Source").exitCode, 1);
    // The loader still answers the handshake, so this call succeeds.
    const ToolRun r = dspctl("--device " + device + " call Hand_Connect");
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_NE(r.out.find("\"data\":[240,0,0,0]"), std::string::npos);
}

// Every argument is checked against its field's range before anything is opened; the message
// names the field and the range.
TEST(CallCommand, ArgumentsOutsideTheirFieldsAreUsageErrors) {
    struct Case {
        const char* args;
        const char* message;
    };
    // Each case gives a value just outside one field's range. The message must name the field, the
    // value as typed and the range.
    const Case cases[] = {
        {"Delay_Ctrl 0 0 0 0 15.5", "delay_ms: 15.5 is outside its range 0 to 15"},
        {"Delay_Ctrl 0 0 0 0 -15", "delay_ms: -15 is outside its range 0 to 15"},
        {"Trim_Ctrl 0 0 0 0 60.5", "attenuation_db: 60.5 is outside its range 0 to 60"},
        {"Main_Volume_Ctrl 67", "attenuation_db: 67 is outside its range 0 to 66"},
        {"EQ_Ctrl 0 0 1 5 1000 9.5 0", "q: 9.5 is outside its range 0.5 to 9"},
        {"EQ_Ctrl 0 0 1 5 1000 2 12.5", "gain_db: 12.5 is outside its range -18 to 12"},
        {"EQ_Ctrl 0 0 1 5 19 2 0", "freq_hz: 19 is outside its range 20 to 20000"},
        {"Filter_Ctrl 0 0 1 1 4 1000 3", "type: 4 is outside its range 0 to 3"},
        {"Filter_Ctrl 0 0 1 1 1 1000 9", "slope: 9 is outside its range 0 to 8"},
        {"CH_Type_Ctrl 0 0 0 0 25", "role: 25 is outside its range 0 to 24"},
        {"Source_Switch_Ctrl 0x5a", "source_code: 0x5a is outside its range 81 to 89"},
        {"Mute_Ch_Ctrl 0 0 0 0 2", "mute: 2 is outside its range 0 to 1"},
        {"Get_Delay 11 0 0 5", "scene: 11 is outside its range 0 to 10"},
        {"Get_Delay 0 0 0 8", "last: 8 is outside its range 0 to 7"},
        {"ReadScene 3 11", "to_scene: 11 is outside its range 0 to 10, or 255"},
        {"Input_Mix_Trim_Ctrl 0 2 1 0 0 101", "trim: 101 is outside its range 0 to 100"},
        {"Cross_Source_Mix_Ctrl 0 0 1 10 0 32", "vice_source: 10 is outside its range 0 to 9"},
        {"Cross_Source_Mix_Ctrl 0 0 1 2 0 49", "vice_gain: 49 is outside its range 0 to 48"},
        {"Mix_Ch_Ctrl 0 0 0 0 256", "input_mask: 256 is outside its range 0 to 255"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        // Here standard error is merged into the output so that the usage message can be searched.
        const ToolRun r =
            test::runCommand(test::dspctlPath() + " --device virtual call " + c.args + " 2>&1");
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_NE(r.out.find(c.message), std::string::npos) << r.out;
        // The missing "sent" key shows that the check happened before any packet went out.
        EXPECT_EQ(r.out.find("\"sent\""), std::string::npos);  // nothing was sent
    }
    // 255 is the one value outside 0 to 10 that to_scene accepts.
    EXPECT_EQ(dspctl("--device virtual call ReadScene 3 255").exitCode, 0);
}

// emulate --refuse and --unanswered rehearse a bad day from the command line.
TEST(CallCommand, EmulatorFaultOptions) {
    // Trim_Ctrl is refused on every call, Get_Delay only on its first call, and one class and
    // subcommand pair is never answered.
    test::Emulator e(
        {"--refuse", "Trim_Ctrl", "--refuse", "Get_Delay:1", "--unanswered", "1/0x04"});
    ASSERT_NE(e.port, 0);
    struct Case {
        const char* call;
        int exitCode;
    };
    // A refused call exits with 8, and an unanswered one exits with 1 after the timeout. Running
    // the same command twice shows whether a refusal lasts.
    const Case cases[] = {
        {"Trim_Ctrl 0 0 0 0 20", 8},  // refused: not ready
        {"Trim_Ctrl 0 0 0 0 20", 8},
        {"Get_Trim 0 0 0 0", 0},  // the other operation is answered
        {"Get_Delay 0 0 0 0", 8},
        {"Get_Delay 0 0 0 0", 0},  // refused the first time only
        {"Get_Mute", 1},           // class 1, subcommand 4: every operation unanswered
        {"Mute_Ctrl 1", 1},
        {"Get_Source", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        EXPECT_EQ(dspctl("--timeout-ms 300 " + e.device + " call " + c.call).exitCode, c.exitCode);
    }
}

TEST(CallCommand, EmulatorFaultOptionValues) {
    // An unknown call name, a count of 0, a subcommand past 255, a missing value and a non-numeric
    // subcommand must each make the emulator exit with 2 at start.
    const std::vector<std::string> bad = {"--refuse Bogus_Ctrl", "--refuse Trim_Ctrl:0",
                                          "--unanswered 1/256", "--unanswered", "--refuse 1/x"};
    for (const std::string& option : bad) {
        SCOPED_TRACE(option);
        EXPECT_EQ(dspctl("emulate --listen 127.0.0.1:0 " + option).exitCode, 2);
    }
}

}  // namespace
}  // namespace norvane
