/*
 * Exercises the process-wide log through its free functions: opening, the savelog.ini marker,
 * timestamps, hex dumps, UTF-8 output of wide text, cutting of long messages, batched flushing and
 * concurrent writers. Each test logs to a file in its own TempDir, reads it back with readFile,
 * splits it with lines and matches each line against kStamp. Because the log is global, the
 * fixture's TearDown closes it and turns stamps back on, so no test's settings reach the next.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <thread>
#include <vector>

#include "app/Log.h"
#include "app/StartupLog.h"
#include "app/TempDir.h"

namespace norvane {
namespace {

// Matches the stamp put before each message, for example "[09:05:07.042] ": two digits for each
// time field and three for the milliseconds.
const std::string kStamp = R"(\[\d\d:\d\d:\d\d\.\d\d\d\] )";

// Splits on '\n' without an empty piece after a final newline: "a\nb\n" gives {"a","b"}, "a\n\nb"
// gives {"a","","b"}, and empty text gives nothing.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string::npos) end = text.size();
        out.push_back(text.substr(pos, end - pos));
        pos = end + 1;
    }
    return out;
}

bool validUtf8(const std::string& s) {
    for (size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        // Takes the length from the lead byte's high bits: 0xE4 >> 4 is 14, so three bytes. A
        // continuation byte such as 0x80, or a byte such as 0xF8 (>> 3 is 31), gets 0 and fails.
        const size_t n = b < 0x80         ? 1
                         : (b >> 5) == 6  ? 2
                         : (b >> 4) == 14 ? 3
                         : (b >> 3) == 30 ? 4
                                          : 0;
        // A sequence running past the end, such as a lone 0xE4 as the last byte, means the text
        // was cut inside a character.
        if (n == 0 || i + n > s.size()) return false;
        for (size_t k = 1; k < n; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
        i += n;
    }
    return true;
}

class LogTest : public ::testing::Test {
protected:
    // This runs even when a test stops early on a failed ASSERT, so a closed log and stamps turned
    // on are what every test starts from.
    void TearDown() override {
        LogClose();
        LogSetTimestamp(true);
    }
    test::TempDir dir;
};

// A log whose file takes no bytes says so when flushed, rather than losing them silently.
TEST_F(LogTest, FlushTellsWhetherTheFileTookTheMessages) {
    EXPECT_FALSE(LogFlush());  // closed
    ASSERT_TRUE(LogOpen(dir.file("taken.log"), false));
    DebugLogA("kept\n");
    EXPECT_TRUE(LogFlush());
    // Writes to /dev/full fail for lack of space, so the buffered message is not taken and the
    // flush must report false. Where that device does not exist, this half is skipped.
    if (std::filesystem::exists("/dev/full")) {
        ASSERT_TRUE(LogOpen("/dev/full", false));
        DebugLogA("lost\n");
        EXPECT_FALSE(LogFlush());
    }
}

TEST_F(LogTest, MarkerDecidesWhetherTheLogExists) {
    // Makes the temp folder current, so the marker and save.log are looked up there.
    test::CurrentDir cwd(dir.path());
    EXPECT_FALSE(StartLogIfMarked());
    EXPECT_FALSE(LogIsOpen());
    // With no marker the log stays closed and messages are dropped, so no file appears.
    DebugLogA("nobody reads this\n");
    EXPECT_FALSE(std::filesystem::exists(dir.file("save.log")));

    test::writeFile(dir.file("savelog.ini"), "");
    ASSERT_TRUE(StartLogIfMarked());
    LogClose();
    const auto got = lines(test::readFile(dir.file("save.log")));
    ASSERT_EQ(got.size(), 4u);
    // Each header line must carry a stamp and match as a whole line.
    const char* header[] = {"MODEL_NAME: DSP_K7_ULT", "MODEL_ID: 77", "VERSION: v6.7.55",
                            "INNER_FW: 1, 45"};
    for (size_t i = 0; i < 4; ++i)
        EXPECT_TRUE(std::regex_match(got[i], std::regex(kStamp + header[i]))) << got[i];
}

TEST_F(LogTest, StampSwitchAndHexDump) {
    ASSERT_TRUE(LogOpen(dir.file("a.log"), false));
    DebugLogA("narrow %d\n", 1);
    DebugLog(L"wide %d %ls\n", 2, L"x");
    // With stamps off, the next message starts with no stamp, and without a line break it runs
    // into the hex dump.
    LogSetTimestamp(false);
    DebugLogA("read data:");
    LogSetTimestamp(true);
    const uint8_t bytes[] = {0xaa, 0x55, 0x01};
    LogHexDump("read data:", bytes, sizeof bytes);
    DebugLogA("no line break");
    DebugLogA(" joins the next\n");
    LogClose();
    const auto got = lines(test::readFile(dir.file("a.log")));
    ASSERT_EQ(got.size(), 4u);
    EXPECT_TRUE(std::regex_match(got[0], std::regex(kStamp + "narrow 1")));
    EXPECT_TRUE(std::regex_match(got[1], std::regex(kStamp + "wide 2 x")));
    // The dump adds no stamp even with stamps back on. It writes its label, then each byte as two
    // lowercase hex digits and a space, then a line break.
    EXPECT_EQ(got[2], "read data:read data:aa 55 01 ");
    EXPECT_TRUE(std::regex_match(
        got[3], std::regex(kStamp + "no line break" + kStamp + " joins the next")));
}

// Wide and narrow messages end up in one UTF-8 file, never as UTF-16.
TEST_F(LogTest, FileIsUtf8) {
    ASSERT_TRUE(LogOpen(dir.file("u.log"), false));
    LogSetTimestamp(false);
    DebugLog(L"%ls|", L"音量 ü \U0001F50A");
    DebugLogA("%s\n", "场景 é");
    LogClose();
    // The file must hold only the UTF-8 bytes of both messages, with no byte-order mark and no
    // UTF-16 units.
    EXPECT_EQ(
        test::readFile(dir.file("u.log")),
        "\xE9\x9F\xB3\xE9\x87\x8F \xC3\xBC \xF0\x9F\x94\x8A|\xE5\x9C\xBA\xE6\x99\xAF \xC3\xA9\n");
}

TEST_F(LogTest, LongMessagesAreCutAndMarked) {
    ASSERT_TRUE(LogOpen(dir.file("t.log"), false));
    LogSetTimestamp(false);
    std::string narrow(3, 'a');
    for (int i = 0; i < 40000; ++i) narrow += "中";  // three bytes each: a cut lands inside one
    DebugLogA("%s\n", narrow.c_str());
    DebugLog(L"%ls\n", std::wstring(100000, L'w').c_str());
    DebugLogA("after\n");
    LogClose();
    const std::string text = test::readFile(dir.file("t.log"));
    const auto got = lines(text);
    ASSERT_EQ(got.size(), 3u);
    // The 120003-byte line must be cut to between 1000 and 20000 bytes, with the marker added
    // after the cut.
    EXPECT_LT(got[0].size(), 20000u);
    EXPECT_GT(got[0].size(), 1000u);
    EXPECT_TRUE(got[0].ends_with("...(cut)")) << got[0].substr(got[0].size() - 20);
    EXPECT_TRUE(got[1].ends_with("...(cut)"));
    EXPECT_LT(got[1].size(), 20000u);
    EXPECT_EQ(got[2], "after");
    // Checks the whole file, so a cut inside a three-byte character anywhere fails here.
    EXPECT_TRUE(validUtf8(text));
}

// Written data reaches the file only after more than ten messages, not after each one.
TEST_F(LogTest, FlushesAfterMoreThanTenMessages) {
    const std::string path = dir.file("f.log");
    ASSERT_TRUE(LogOpen(path, false));
    for (int i = 0; i < 10; ++i) DebugLogA("message %d\n", i);
    // Ten messages are still buffered, so the file is empty.
    EXPECT_EQ(std::filesystem::file_size(path), 0u);
    DebugLogA("message 10\n");
    EXPECT_EQ(lines(test::readFile(path)).size(), 11u);
    DebugLogA("message 11\n");
    // The count starts again after the flush, so the twelfth message waits in the buffer.
    EXPECT_EQ(lines(test::readFile(path)).size(), 11u);
}

TEST_F(LogTest, MessagesFromThreadsNeverInterleave) {
    ASSERT_TRUE(LogOpen(dir.file("m.log"), false));
    constexpr int kThreads = 4, kEach = 300;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([t] {
            for (int i = 0; i < kEach; ++i) {
                if (i % 2)
                    DebugLogA("thread %d message %d %s\n", t, i,
                              "................................");
                else
                    DebugLog(L"thread %d message %d %ls\n", t, i,
                             L"................................");
            }
        });
    for (auto& th : threads) th.join();
    LogClose();
    const auto got = lines(test::readFile(dir.file("m.log")));
    // 4 threads times 300 messages gives 1200 lines, so a lost or merged message changes the
    // count.
    ASSERT_EQ(got.size(), static_cast<size_t>(kThreads * kEach));
    const std::regex line(kStamp + R"(thread \d message \d+ \.{32})");
    // Each line must match as a whole, so two messages on one line, or one message split across
    // lines, fails. Narrow and wide calls alternate so that both paths run at the same time.
    for (const std::string& l : got) ASSERT_TRUE(std::regex_match(l, line)) << l;
}

}  // namespace
}  // namespace norvane
