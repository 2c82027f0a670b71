// norvane-dspctl's connected commands against emulators in other processes.
#include <cjson/cJSON.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "support/ChildProcess.h"
#include "support/Emulator.h"

namespace norvane {
namespace {

using test::ToolRun;

// Runs the tool with `args`; standard error is kept with the output.
ToolRun dspctl(const std::string& args) {
    // This runs without a timeout guard. The stderr redirect lets the checks see error messages in
    // out.
    return test::runCommand(test::dspctlPath() + " " + args + " 2>&1");
}

using test::Emulator;

// A missing file reads as an empty string. RefusedDevicesAndFiles relies on that to check that no
// file was written.
std::string readFile(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

// Six setting changes on a, dumped and loaded into b, must leave the two sync outputs identical.
TEST(SessionCommands, DumpAndLoadMakeTwoDevicesIdentical) {
    Emulator a, b;
    ASSERT_FALSE(a.device.empty());
    ASSERT_FALSE(b.device.empty());
    for (const char* edit :
         {"call EQ_Ctrl 0 0 1 5 1000 2.5 -3.5", "call Trim_Ctrl 0 0 2 2 12",
          "call Delay_Ctrl 0 0 3 3 4.029", "call Phase_Ctrl 0 0 5 5 1",
          "call Filter_Ctrl 0 0 0 2 2 120 4", "call Mix_Ch_Ctrl 0 0 0 5 3 3 1 2 1 2"}) {
        ASSERT_EQ(dspctl(a.device + " " + edit).exitCode, 0) << edit;
    }
    const std::string spf = ::testing::TempDir() + "session.spf";
    // The dump writes the band values exactly as they were set.
    ASSERT_EQ(dspctl(a.device + " dump " + spf).exitCode, 0);
    EXPECT_NE(readFile(spf).find("\"freq\":1000,\"eqFactor\":2.5,\"eqGain\":-3.5"),
              std::string::npos);

    // The two devices must differ before the load, so that their equality afterwards comes from
    // the load.
    EXPECT_NE(dspctl(a.device + " sync --json").out, dspctl(b.device + " sync --json").out);
    ASSERT_EQ(dspctl(b.device + " load " + spf).exitCode, 0);
    const ToolRun syncA = dspctl(a.device + " sync --json");
    EXPECT_EQ(syncA.exitCode, 0);
    EXPECT_EQ(syncA.out, dspctl(b.device + " sync --json").out);
}

// A trimmed and named stored scene must survive dump-whole and load-whole. A second dump from b
// must give a byte-identical file.
TEST(SessionCommands, WholeDumpAndLoadCarryTheScenes) {
    Emulator a, b;
    ASSERT_EQ(dspctl(a.device + " call Trim_Ctrl 0 0 0 0 20").exitCode, 0);
    ASSERT_EQ(dspctl(a.device + " call SaveScene 3 0").exitCode, 0);
    ASSERT_EQ(dspctl(a.device + " call SetSceneName 3 Club").exitCode, 0);
    const std::string wpf = ::testing::TempDir() + "session.wpf";
    const std::string again = ::testing::TempDir() + "session2.wpf";
    ASSERT_EQ(dspctl(a.device + " dump-whole " + wpf).exitCode, 0);
    ASSERT_EQ(dspctl(b.device + " load-whole " + wpf).exitCode, 0);
    ASSERT_EQ(dspctl(b.device + " dump-whole " + again).exitCode, 0);
    EXPECT_EQ(readFile(wpf), readFile(again));
    EXPECT_NE(readFile(again).find("\"QwBsAHUAYgAAAAAAAAAAAA==\""), std::string::npos);  // "Club"
}

// The members of a JSON array in `text` under `key`, each printed on its own.
std::vector<std::string> arrayItems(const std::string& text, const char* key) {
    std::vector<std::string> items;
    cJSON* root = cJSON_Parse(text.c_str());
    const cJSON* array = cJSON_GetObjectItemCaseSensitive(root, key);
    for (const cJSON* item = array ? array->child : nullptr; item; item = item->next) {
        char* printed = cJSON_PrintUnformatted(item);
        items.emplace_back(printed);
        cJSON_free(printed);
    }
    cJSON_Delete(root);
    return items;
}

// The file is overwritten on each call, so the two calls per channel use separate names.
ToolRun curveOf(const std::string& channel, const std::string& name) {
    const std::string path = ::testing::TempDir() + name;
    std::ofstream(path) << channel;
    return dspctl("curve " + path);
}

TEST(SessionCommands, SyncJsonOutputsFeedCurveAsTheProfilesChannelsDo) {
    Emulator e;
    ASSERT_FALSE(e.device.empty());
    for (const char* edit : {"call EQ_Ctrl 0 0 1 5 1000 2.3 -7.9", "call Delay_Ctrl 0 0 1 1 4.029",
                             "call Filter_Ctrl 0 0 1 2 2 120 4"}) {
        ASSERT_EQ(dspctl(e.device + " " + edit).exitCode, 0) << edit;
    }
    const ToolRun sync = dspctl(e.device + " sync --json");
    ASSERT_EQ(sync.exitCode, 0);
    // Floats as the shortest text that reads back as the amplifier's value.
    EXPECT_NE(sync.out.find("\"freq\":1000,\"eqFactor\":2.3,\"eqGain\":-7.9,"), std::string::npos);
    EXPECT_NE(sync.out.find("\"delay\":4.029,"), std::string::npos);
    EXPECT_NE(sync.out.find("\"eqFactor\":5.8,"), std::string::npos);
    // The 5.8 checked just above must not show up in its long float expansion.
    EXPECT_EQ(sync.out.find("5.8000001907348633"), std::string::npos);

    const std::string spf = ::testing::TempDir() + "feed.spf";
    ASSERT_EQ(dspctl(e.device + " dump " + spf).exitCode, 0);
    const std::vector<std::string> outputs = arrayItems(sync.out, "outputs");
    const std::vector<std::string> channels = arrayItems(readFile(spf), "channels");
    ASSERT_EQ(outputs.size(), 6u);
    ASSERT_EQ(channels.size(), 6u);
    // Each of the six sync outputs must give the same 512-line curve as the matching channel of a
    // dumped profile.
    for (size_t c = 0; c < outputs.size(); ++c) {
        SCOPED_TRACE(c);
        const ToolRun fromSync = curveOf(outputs[c], "sync_output.json");
        EXPECT_EQ(fromSync.exitCode, 0);
        EXPECT_EQ(std::count(fromSync.out.begin(), fromSync.out.end(), '\n'), 512);
        EXPECT_EQ(fromSync.out, curveOf(channels[c], "profile_channel.json").out);
    }
}

// A file's values outside the amplifier's ranges are brought into them, and the load says so;
// a role that does not exist refuses the file. Nothing wraps on the wire.
TEST(SessionCommands, LoadFitsValuesToTheAmplifierAndSaysWhat) {
    Emulator e;
    ASSERT_FALSE(e.device.empty());
    const std::string spf = ::testing::TempDir() + "fit.spf";
    ASSERT_EQ(dspctl(e.device + " dump " + spf).exitCode, 0);
    std::string text = readFile(spf);
    // The first "delay":0 is channel 1's delay. The 9 characters replaced are exactly that text.
    const size_t delay = text.find("\"delay\":0");
    ASSERT_NE(delay, std::string::npos);
    text.replace(delay, 9, "\"delay\":-15");
    std::ofstream(spf, std::ios::trunc) << text;
    const ToolRun fitted = dspctl(e.device + " load " + spf);
    EXPECT_EQ(fitted.exitCode, 0) << fitted.out;
    EXPECT_NE(fitted.out.find("changed to fit the amplifier: live: channel 1 delay -15 -> 0"),
              std::string::npos)
        << fitted.out;
    const ToolRun sync = dspctl(e.device + " sync --json");
    // The device now holds 0, the fitted value, for the delay.
    EXPECT_NE(sync.out.find("\"delay\":0,"), std::string::npos);
    EXPECT_EQ(sync.out.find("\"delay\":241"), std::string::npos);

    const size_t outputs = text.find("\"outputs\":[");
    ASSERT_NE(outputs, std::string::npos);
    // "\"outputs\":[" is 11 characters long, so first points at the first output's role.
    // Everything up to the next comma is then replaced by -1.
    const size_t first = outputs + 11;  // the first output's role
    text.replace(first, text.find(',', first) - first, "-1");
    std::ofstream(spf, std::ios::trunc) << text;
    const ToolRun refused = dspctl(e.device + " load " + spf);
    // The refused role makes the load exit 6, as a bad file does in RefusedDevicesAndFiles.
    EXPECT_EQ(refused.exitCode, 6) << refused.out;
    EXPECT_NE(refused.out.find("refused: live: channel 1 role -1 does not exist"),
              std::string::npos)
        << refused.out;
}

TEST(SessionCommands, RefusedDevicesAndFiles) {
    Emulator other({"--model", "76"}), loader({"--loader"}), good;
    const std::string spf = ::testing::TempDir() + "refused.spf";
    // Removing the file first means an old run's file cannot satisfy the "no file" check.
    std::remove(spf.c_str());
    // Another model gives exit 4 with its number in the text, and the dump writes nothing.
    const ToolRun r76 = dspctl(other.device + " dump " + spf);
    EXPECT_EQ(r76.exitCode, 4);
    EXPECT_NE(r76.out.find(" 76"), std::string::npos);
    EXPECT_TRUE(readFile(spf).empty());  // no file
    // The emulator in loader mode gives 5. A closed port gives 3.
    EXPECT_EQ(dspctl(loader.device + " sync").exitCode, 5);
    EXPECT_EQ(dspctl("--device tcp:127.0.0.1:1 sync").exitCode, 3);

    const std::string bad = ::testing::TempDir() + "bad.spf";
    std::ofstream(bad) << "{\"model\":76}";
    // A file declaring another model, and missing paths for load or dump, all give 6. An unknown
    // option gives the usage code 2.
    const ToolRun refused = dspctl(good.device + " load " + bad);
    EXPECT_EQ(refused.exitCode, 6);
    EXPECT_EQ(dspctl(good.device + " load /nonexistent/x.spf").exitCode, 6);
    EXPECT_EQ(dspctl(good.device + " dump /nonexistent/x.spf").exitCode, 6);
    EXPECT_EQ(dspctl(good.device + " sync --yaml").exitCode, 2);
}

}  // namespace
}  // namespace norvane
