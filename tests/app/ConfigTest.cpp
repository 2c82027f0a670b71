/*
 * Tests the configuration file: its path from XDG_CONFIG_HOME or HOME, reading and writing
 * integers in the [config] section while other lines stay, failure on a path that cannot be
 * written, and the integer parsing shared with IniFile.
 */
#include <gtest/gtest.h>

#include <climits>

#include "app/ConfigFile.h"
#include "app/IniFile.h"
#include "app/TempDir.h"

namespace norvane {
namespace {

TEST(ConfigFile, PathFollowsTheUserConfigurationFolder) {
    {
        test::EnvVar xdg("XDG_CONFIG_HOME", "/cfg");
        test::EnvVar home("HOME", "/home/u");
        // An absolute XDG_CONFIG_HOME is used directly as the base folder, without a .config step.
        EXPECT_EQ(ConfigFilePath(), "/cfg/norvane-dsp/velmar.ini");
    }
    {
        test::EnvVar xdg("XDG_CONFIG_HOME", "relative");  // not absolute: ignored
        test::EnvVar home("HOME", "/home/u");
        EXPECT_EQ(ConfigFilePath(), "/home/u/.config/norvane-dsp/velmar.ini");
    }
    {
        test::EnvVar xdg("XDG_CONFIG_HOME", nullptr);
        test::EnvVar home("HOME", nullptr);
        EXPECT_EQ(ConfigFilePath(), "velmar.ini");  // the current directory
    }
}

TEST(ConfigFile, RoundTripKeepsEverythingElse) {
    test::TempDir dir;
    test::EnvVar xdg("XDG_CONFIG_HOME", dir.path().c_str());
    EXPECT_EQ(ReadConfigInt("lan", 7), 7);  // no file yet: the default

    // Writing creates the folder and the file.
    ASSERT_TRUE(WriteConfigInt("mem_data", -65536));
    EXPECT_EQ(ReadConfigInt("mem_data", 0), -65536);
    EXPECT_EQ(test::readFile(ConfigFilePath()), "[config]\nmem_data=-65536\n");

    // A CRLF file with a comment, an earlier [other] section holding the same key, and [CONFIG] in
    // capitals tests both lookup and rewrite.
    test::writeFile(ConfigFilePath(),
                    "; settings\r\n[other]\r\nlan=9\r\n\r\n[CONFIG]\r\nLAN = 3\r\nmem_addr=0x10\r\n"
                    "\r\n[last]\r\nx=y\r\n");
    EXPECT_EQ(ReadConfigInt("lan", 0), 3);       // section and key without regard to case
    EXPECT_EQ(ReadConfigInt("mem_addr", 5), 0);  // decimal only: "0x10" reads as 0
    ASSERT_TRUE(WriteConfigInt("lan", 1));
    ASSERT_TRUE(WriteConfigInt("mem_data", 2147483647));
    // The rewrite turns CRLF into LF, replaces "LAN = 3" by "lan=1" in place, and appends the new
    // key at the end of its own section, before the blank line and [last].
    EXPECT_EQ(test::readFile(ConfigFilePath()),
              "; settings\n[other]\nlan=9\n\n[CONFIG]\nlan=1\nmem_addr=0x10\nmem_data=2147483647\n"
              "\n[last]\nx=y\n");
    EXPECT_EQ(ReadConfigInt("lan", 0), 1);
    EXPECT_EQ(ReadConfigInt("mem_data", 0), 2147483647);
}

TEST(ConfigFile, UnwritableFileIsReported) {
    test::TempDir dir;
    test::EnvVar xdg("XDG_CONFIG_HOME", dir.path().c_str());
    // A folder where the file should be: the write must fail, not claim success.
    std::filesystem::create_directories(ConfigFilePath());
    EXPECT_FALSE(WriteConfigInt("lan", 1));
}

TEST(IniFile, IntegersReadLikeTheSettingsDo) {
    const struct {
        const char* value;
        int expected;
    } cases[] = {
        {"12", 12},
        {" -7 ", -7},
        {"+5", 5},
        {"12abc", 12},
        {"abc", 0},
        {"", 0},
        {"-", 0},
        {"99999999999", INT_MAX},
        {"-99999999999", INT_MIN},
        {"-2147483648", INT_MIN},
    };
    // Leading digits are read up to the first other character, and values out of range saturate at
    // INT_MAX or INT_MIN rather than wrap.
    for (const auto& c : cases) EXPECT_EQ(ParseIniInt(c.value), c.expected) << c.value;

    IniFile ini;
    ini.Parse("[config]\nlan=\n");
    EXPECT_EQ(ini.GetInt("config", "lan", 4), 0);    // present but empty
    EXPECT_EQ(ini.GetInt("config", "other", 4), 4);  // missing
    EXPECT_EQ(ini.GetInt("missing", "lan", -1), -1);
}

}  // namespace
}  // namespace norvane
