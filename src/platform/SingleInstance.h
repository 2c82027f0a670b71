#pragma once
// The single-instance guard: an exclusive advisory lock (flock) on a lock file named after the
// program. The lock belongs to the open file, so it is released when the holder closes it or
// the process ends in any way; a stale file left behind never blocks the next start.

#include <string>

namespace norvane::platform {

class SingleInstanceLock {
public:
    enum class Result { Acquired, AlreadyRunning, Failed };

    // `name` becomes the lock file's name; characters other than letters, digits, '-', '_'
    // and '.' are replaced by '_' so that it always names a file inside the lock folder.
    explicit SingleInstanceLock(std::string name);
    ~SingleInstanceLock();
    SingleInstanceLock(const SingleInstanceLock&) = delete;
    SingleInstanceLock& operator=(const SingleInstanceLock&) = delete;

    // Takes the lock. AlreadyRunning when another holder has it (another process, or another
    // lock object in this one); Failed when the lock file cannot be opened.
    Result Acquire();
    void Release();
    bool Held() const { return mFd >= 0; }
    const std::string& Path() const { return mPath; }

    // The folder for lock files: $XDG_RUNTIME_DIR when it is an absolute path, otherwise /tmp
    // (the file name then carries the user id, so that users do not block each other).
    static std::string LockPathFor(const std::string& name);

private:
    std::string mPath;
    int mFd = -1;
};

}  // namespace norvane::platform
