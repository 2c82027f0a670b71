// norvane-dspctl's connected commands against emulators whose fault knobs make the amplifier
// refuse, stay silent, end the session or go away: the command fails and says what was missing,
// and never prints or writes what it did not read.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/ChildProcess.h"
#include "support/Emulator.h"

namespace norvane {
namespace {

using test::Emulator;
using test::ToolRun;

// This runs the tool with no timeout guard. Standard error is folded into the output that the
// checks search.
ToolRun dspctl(const std::string& args) {
    return test::runCommand(test::dspctlPath() + " " + args + " 2>&1");
}

// A path that cannot be opened gives an empty string, because nothing is copied from an unopened
// file buffer.
std::string readFile(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

bool has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// Profiles of a healthy amplifier, for the loads and for the dumps to leave alone.
class SessionFaults : public ::testing::Test {
protected:
    // This runs once before the suite's tests. A healthy emulator gets a trim change, then both
    // kinds of profile are dumped from it. The emulator ends when this returns, but the files stay
    // in the temporary folder for the loads.
    static void SetUpTestSuite() {
        Emulator good;
        ASSERT_FALSE(good.device.empty());
        ASSERT_EQ(dspctl(good.device + " call Trim_Ctrl 0 0 1 1 9").exitCode, 0);
        ASSERT_EQ(dspctl(good.device + " dump " + spf()).exitCode, 0);
        ASSERT_EQ(dspctl(good.device + " dump-whole " + wpf()).exitCode, 0);
    }
    // The setup and the tests share these fixed names, so the loads read exactly what the setup
    // wrote.
    static std::string spf() { return ::testing::TempDir() + "faults_good.spf"; }
    static std::string wpf() { return ::testing::TempDir() + "faults_good.wpf"; }
};

// Each case starts its own emulator with fault knobs. A knob with a ":1" suffix expects success
// and the healthy "model 77" output. The empty "says" text of the successful load matches
// anything, because find of an empty string returns 0.
TEST_F(SessionFaults, EachCommandFailsAndNamesWhatWasMissing) {
    struct Case {
        const char* name;
        std::vector<std::string> knobs;
        std::string command;
        int exitCode;
        std::string says;
    };
    // spf and wpf are the healthy profiles written in SetUpTestSuite. dumped is where the dump
    // commands write.
    const std::string spf = SessionFaults::spf(), wpf = SessionFaults::wpf();
    const std::string dumped = ::testing::TempDir() + "faults_dumped";
    const Case cases[] = {
        {"sync, a getter never answered", {"--unanswered", "Get_Delay"}, "sync", 1, "Get_Delay"},
        {"sync, a getter answered the second time",
         {"--unanswered", "Get_Delay:1"},
         "sync",
         0,
         "model 77"},
        {"sync, a getter always refused", {"--refuse", "Get_Mute_Ch"}, "sync", 1, "Get_Mute_Ch"},
        {"dump, a getter never answered",
         {"--unanswered", "Get_Delay"},
         "dump " + dumped,
         1,
         "Get_Delay"},
        {"dump-whole, a stored scene never read",
         {"--refuse", "ReadScene"},
         "dump-whole " + dumped,
         1,
         "ReadScene (10 times)"},
        {"load, a setter always refused",
         {"--refuse", "Trim_Ctrl"},
         "load " + spf,
         1,
         "Trim_Ctrl channels 1-6"},
        {"load, a setter taken the second time", {"--refuse", "Trim_Ctrl:1"}, "load " + spf, 0, ""},
        {"load-whole, a queued setter always refused",
         {"--refuse", "Input_Mix_Trim_Ctrl"},
         "load-whole " + wpf,
         1,
         "Input_Mix_Trim_Ctrl source 1 input 1 channels 1-6"},
        {"sync, the DSP switched off",
         {"--dsp-status", "off"},
         "sync",
         1,
         "reported its DSP status (off) and ended the session"},
        {"sync, the DSP status on",
         {"--dsp-status", "on"},
         "sync",
         1,
         "reported its DSP status (on) and ended the session"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An existing file where a dump would write: left as it is unless the dump is complete.
        std::ofstream(dumped, std::ios::trunc) << "a good profile";
        // A new emulator per case keeps one case's faults from carrying into the next.
        Emulator e(c.knobs);
        ASSERT_FALSE(e.device.empty());
        // With a 300 ms timeout, each unanswered request fails fast instead of waiting on the
        // default.
        const ToolRun run = dspctl(e.device + " --timeout-ms 300 " + c.command);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.out;
        EXPECT_TRUE(has(run.out, c.says)) << run.out;
        // Only failing runs are checked for leftovers: no settings printed, nothing reported
        // saved, and the old file content still there.
        if (c.exitCode != 0) {
            EXPECT_FALSE(has(run.out, "model 77")) << run.out;  // no settings printed
            EXPECT_FALSE(has(run.out, "Settings saved")) << run.out;
            EXPECT_EQ(readFile(dumped), "a good profile");
        }
    }
}

// The amplifier goes away in the middle of the read-back (the emulator ends): sync fails and
// prints no settings.
TEST_F(SessionFaults, AnAmplifierGoneMidwayIsAnErrorNotAResult) {
    // A 30 ms latency per answer slows the read-back enough that stopping the emulator lands in
    // the middle of it.
    Emulator slow({"--latency-ms", "30"});
    ASSERT_FALSE(slow.device.empty());
    // exec makes the tool itself the child process, so sync.stop() reports the tool's own exit
    // status. The log goes to standard output, where readLine can see the progress.
    test::ChildProcess sync({"/bin/sh", "-c",
                             "exec " + test::dspctlPath() + " " + slow.device +
                                 " --timeout-ms 2000 --log - sync 2>&1"});
    std::string out;
    // readLine gives an empty string when output ends or the wait runs out, and that ends the
    // loop.
    for (std::string line = sync.readLine(60000); !line.empty(); line = sync.readLine(60000)) {
        out += line + "\n";
        if (has(line, "Get_Trim: scene(0)")) break;  // well into the read-back
    }
    ASSERT_TRUE(has(out, "Get_Trim: scene(0)")) << out;
    // The amplifier is taken away only after the read-back has visibly started.
    slow.child->stop();
    // The rest of the output is collected until the tool exits, so the final error text is
    // included.
    for (std::string line = sync.readLine(60000); !line.empty(); line = sync.readLine(60000)) {
        out += line + "\n";
    }
    EXPECT_NE(sync.stop(), 0);
    EXPECT_TRUE(has(out, "went away during the read-back")) << out;
    EXPECT_FALSE(has(out, "model 77"));
}

TEST(LogOption, AFileThatCannotBeWrittenIsAUsageError) {
    // Three paths cannot be written: a missing folder, a folder given as a file, and /dev/full
    // where the system has it.
    std::vector<std::string> paths = {"/nonexistent-folder/x.log", ::testing::TempDir()};
    if (std::filesystem::exists("/dev/full")) paths.push_back("/dev/full");
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        const ToolRun run = dspctl("--log " + path + " --device virtual sync");
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_TRUE(has(run.out, "--log: cannot write " + path)) << run.out;
        EXPECT_FALSE(has(run.out, "model 77"));
    }
}

}  // namespace
}  // namespace norvane
