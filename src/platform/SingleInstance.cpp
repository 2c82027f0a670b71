/*
 * Builds a per-user lock file path from a program name and holds an exclusive, nonblocking flock
 * on that file. Acquire returns Acquired at once while the lock is held. Release and the
 * destructor unlock the file and close the descriptor.
 */
#include "platform/SingleInstance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace norvane::platform {

std::string SingleInstanceLock::LockPathFor(const std::string& name) {
    std::string safe = name.empty() ? std::string("instance") : name;
    for (char& c : safe) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                        (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.';
        if (!ok) c = '_';
    }
    // A name made only of dots, such as "." or "..", would name a folder, so it falls back to
    // "instance".
    if (safe.find_first_not_of('.') == std::string::npos) safe = "instance";
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && runtime[0] == '/')
        return std::string(runtime) + "/" + safe + ".lock";
    return "/tmp/" + safe + "-" + std::to_string(::getuid()) + ".lock";
}

SingleInstanceLock::SingleInstanceLock(std::string name) : mPath(LockPathFor(name)) {}

SingleInstanceLock::~SingleInstanceLock() {
    Release();
}

SingleInstanceLock::Result SingleInstanceLock::Acquire() {
    if (mFd >= 0) return Result::Acquired;
    // O_NOFOLLOW: in a shared folder such as /tmp, never follow a link someone planted.
    const int fd = ::open(mPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return Result::Failed;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // errno is saved before close can change it.
        const int err = errno;
        ::close(fd);
        // Only EWOULDBLOCK means that another holder has the lock; every other error is reported
        // as Failed.
        return err == EWOULDBLOCK ? Result::AlreadyRunning : Result::Failed;
    }
    mFd = fd;
    return Result::Acquired;
}

void SingleInstanceLock::Release() {
    if (mFd < 0) return;
    ::flock(mFd, LOCK_UN);
    ::close(mFd);
    mFd = -1;
}

}  // namespace norvane::platform
