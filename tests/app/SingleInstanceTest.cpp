/*
 * Checks the per-name instance lock. The lock file sits in XDG_RUNTIME_DIR, and a second holder,
 * in the same process or another, is refused until the first releases. LockPathFor keeps any name
 * inside the lock folder and does not follow a symlink placed there.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "app/TempDir.h"
#include "platform/SingleInstance.h"

namespace norvane::platform {
namespace {

using Result = SingleInstanceLock::Result;

class SingleInstanceTest : public ::testing::Test {
protected:
    test::TempDir dir;
    // Declared after dir so dir.path() is set before this member is built, since members are built
    // in declaration order.
    test::EnvVar runtime{"XDG_RUNTIME_DIR", dir.path().c_str()};
};

TEST_F(SingleInstanceTest, SecondHolderIsRefusedUntilTheFirstLetsGo) {
    SingleInstanceLock first("VELMARIX_DSP_K7_ULT");
    SingleInstanceLock second("VELMARIX_DSP_K7_ULT");
    EXPECT_EQ(first.Path(), dir.file("VELMARIX_DSP_K7_ULT.lock"));
    EXPECT_EQ(first.Acquire(), Result::Acquired);
    EXPECT_EQ(second.Acquire(), Result::AlreadyRunning);
    EXPECT_FALSE(second.Held());

    // Another process is refused as well.
    const pid_t child = ::fork();
    // The child leaves through _exit so it runs none of the parent's exit handlers and flushes
    // none of its copied output buffers. Its exit status carries the result.
    if (child == 0) {
        SingleInstanceLock other("VELMARIX_DSP_K7_ULT");
        ::_exit(other.Acquire() == Result::AlreadyRunning ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    first.Release();
    EXPECT_EQ(second.Acquire(), Result::Acquired);
    SingleInstanceLock other("VELMARIX_OTHER");
    EXPECT_EQ(other.Acquire(), Result::Acquired);  // another name is another instance
}

TEST_F(SingleInstanceTest, NameAlwaysStaysInsideTheLockFolder) {
    // Slashes and spaces turn into underscores, so "../../etc/x y" cannot climb out of the folder.
    // ".." alone falls back to "instance.lock".
    EXPECT_EQ(SingleInstanceLock::LockPathFor("../../etc/x y"), dir.file(".._.._etc_x_y.lock"));
    EXPECT_EQ(SingleInstanceLock::LockPathFor(".."), dir.file("instance.lock"));
    // With no runtime folder, the lock goes to /tmp with the user id added.
    test::EnvVar noRuntime("XDG_RUNTIME_DIR", nullptr);
    EXPECT_EQ(SingleInstanceLock::LockPathFor("A"),
              "/tmp/A-" + std::to_string(::getuid()) + ".lock");
}

TEST_F(SingleInstanceTest, PlantedLinkIsNotFollowed) {
    const std::string victim = dir.file("victim");
    test::writeFile(victim, "keep");
    std::filesystem::create_symlink(victim, dir.file("X.lock"));
    SingleInstanceLock lock("X");
    // A lock path that is already a symlink makes Acquire fail instead of opening the link's
    // target.
    EXPECT_EQ(lock.Acquire(), Result::Failed);
    EXPECT_EQ(test::readFile(victim), "keep");
}

}  // namespace
}  // namespace norvane::platform
