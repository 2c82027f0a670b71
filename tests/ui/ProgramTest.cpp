// norvane-dsp itself, started as a user starts it (on the offscreen platform).
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QElapsedTimer>
#include <QProcess>
#include <QTest>

#include "app/TempDir.h"

namespace norvane::ui {
namespace {

class ProgramTest : public ::testing::Test {
protected:
    // Builds a temporary tree with a config home, a runtime directory, and two working directories
    // for two instances.
    void SetUp() override {
        for (const char* sub : {"/cfg/norvane-dsp", "/run", "/one", "/two"})
            std::filesystem::create_directories(dir.path() + sub);
        ::chmod((dir.path() + "/run").c_str(), 0700);
        // Each working directory holds a savelog.ini marker; NoLogWithoutTheMarker removes it and
        // expects no save.log.
        test::writeFile(dir.file("one/savelog.ini"), "");
        test::writeFile(dir.file("two/savelog.ini"), "");
    }
    void start(QProcess& p, const char* cwd) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        // Both processes get the same config and runtime directories and differ only in their
        // working directory.
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), QString::fromStdString(dir.file("cfg")));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), QString::fromStdString(dir.file("run")));
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(QString::fromStdString(dir.file(cwd)));
        // Standard error is merged with standard output, so readAll sees the log lines echoed to
        // the console.
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(QStringLiteral(NORVANE_DSP_EXE), {});
        ASSERT_TRUE(p.waitForStarted(5000));
    }
    std::string log(const char* cwd) {
        return test::readFile(dir.file(std::string(cwd) + "/save.log"));
    }
    // Waits for a line on the program's console (standard error echoes the log at once; the
    // file itself is flushed only every few messages).
    static bool waitForConsole(QProcess& p, std::string& console, const char* text) {
        QElapsedTimer t;
        t.start();
        // Output accumulates across reads because a line can arrive split between them. The wait
        // gives up after 15 s.
        while (t.elapsed() < 15000) {
            console += p.readAll().toStdString();
            if (console.find(text) != std::string::npos) return true;
            p.waitForReadyRead(100);
        }
        return false;
    }
    static void stop(QProcess& p) {
        p.terminate();  // SIGTERM: the program closes its windows and ends normally
        ASSERT_TRUE(p.waitForFinished(10000));
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p.exitCode(), 0);
    }
    test::TempDir dir;
};

TEST_F(ProgramTest, StartsLogsGuardsAndEndsCleanly) {
    // The log checked below reports this setting as "language 1: cn_zh".
    test::writeFile(dir.file("cfg/norvane-dsp/velmar.ini"), "[config]\nlan=1\n");
    QProcess first;
    std::string console1, console2;
    start(first, "one");
    // The "display scale" line marks the first instance as up before the second starts.
    ASSERT_TRUE(waitForConsole(first, console1, "display scale")) << console1;

    QProcess second;
    start(second, "two");
    ASSERT_TRUE(waitForConsole(second, console2, "another instance is running")) << console2;
    // The second instance is still running 300 ms after its notice.
    QTest::qWait(300);
    EXPECT_EQ(second.state(), QProcess::Running);  // waiting for the notice to be confirmed
    stop(second);
    // The second instance is stopped first, and each must end with a normal exit and code 0.
    stop(first);

    const std::string text = log("one");
    // "[" plus the twelve characters of "hh:mm:ss.mmm" makes 13, so the model name must start the
    // first line.
    EXPECT_EQ(text.find("] MODEL_NAME: DSP_K7_ULT\n"), 13u)
        << text;  // the first line, after "[hh:mm:ss.mmm"
    for (const char* line : {"] MODEL_ID: 77\n", "] VERSION: v6.7.55\n", "] INNER_FW: 1, 45\n",
                             "language 1: cn_zh\n", "main window closes\n", "exit 0\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line;
    // Only the second instance's log mentions the other instance.
    EXPECT_EQ(text.find("another instance"), std::string::npos);
    EXPECT_NE(log("two").find("another instance is running"), std::string::npos);
}

TEST_F(ProgramTest, NoLogWithoutTheMarker) {
    std::filesystem::remove(dir.file("one/savelog.ini"));
    QProcess program;
    start(program, "one");
    // The program runs for 1.5 s without the marker, and after it stops no save.log may exist.
    QTest::qWait(1500);
    EXPECT_EQ(program.state(), QProcess::Running);
    stop(program);
    EXPECT_FALSE(std::filesystem::exists(dir.file("one/save.log")));
}

}  // namespace
}  // namespace norvane::ui
