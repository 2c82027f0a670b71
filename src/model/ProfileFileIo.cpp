// The profile files on disk: a bounded read, and a write that replaces the file in one step.
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "app/Log.h"
#include "model/ProfileFile.h"

namespace norvane {
namespace {

std::string errnoText(int err) {
    return std::error_code(err, std::generic_category()).message();
}

// A name for the temporary file that is unlikely to be taken; O_EXCL settles any clash.
std::string tempSuffix() {
    static std::atomic<unsigned> counter{0};
    const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
    char buf[48];
    std::snprintf(buf, sizeof buf, ".tmp-%d-%u-%llx", static_cast<int>(getpid()), counter++,
                  static_cast<unsigned long long>(now) & 0xFFFFFFu);
    return buf;
}

bool writeAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

// Writes `text` to a temporary file beside `path`, makes it durable and renames it over
// `path`. On any failure the temporary file is removed and `path` is left as it was.
bool replaceFile(const std::string& path, const std::string& text) {
    if (text.empty()) {
        DebugLogA("profile write %s: no text (out of memory)\n", path.c_str());
        return false;
    }
    const std::filesystem::path target(path);
    const std::string name = target.filename().string();
    if (name.empty()) {
        DebugLogA("profile write %s: not a file name\n", path.c_str());
        return false;
    }
    std::filesystem::path dir = target.parent_path();
    if (dir.empty()) dir = ".";

    std::string temp;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp = (dir / ("." + name + tempSuffix())).string();
        // 0666 as any new file: the process's umask decides the final permissions.
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) {
        DebugLogA("profile write %s: cannot create a temporary file: %s\n", path.c_str(),
                  errnoText(errno).c_str());
        return false;
    }

    const auto failed = [&](const char* step, int err) {
        DebugLogA("profile write %s: %s failed: %s\n", path.c_str(), step, errnoText(err).c_str());
        ::unlink(temp.c_str());
        return false;
    };
    if (!writeAll(fd, text) || ::fsync(fd) != 0) {
        const int err = errno;
        ::close(fd);
        return failed("write", err);
    }
    if (::close(fd) != 0) return failed("close", errno);
    if (::rename(temp.c_str(), path.c_str()) != 0) return failed("rename", errno);

    // Make the rename itself durable. The new file is in place by now, so a folder that cannot
    // be synced is logged, not reported as a failed save.
    const int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0 || ::fsync(dirFd) != 0) {
        DebugLogA("profile write %s: folder not synced: %s\n", path.c_str(),
                  errnoText(errno).c_str());
    }
    if (dirFd >= 0) ::close(dirFd);
    return true;
}

ProfileResult writeResult(const std::string& path, const std::string& text) {
    if (replaceFile(path, text)) return {true, kProfileSaveOk};
    return {false, kProfileCreateError};
}

// The whole file, up to kMaxProfileFileSize bytes; false when it cannot be read or is larger.
bool readFile(const std::string& path, std::string& out) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        DebugLogA("profile read %s: %s\n", path.c_str(), errnoText(errno).c_str());
        return false;
    }
    out.clear();
    bool ok = true;
    char buf[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            DebugLogA("profile read %s: %s\n", path.c_str(), errnoText(errno).c_str());
            ok = false;
            break;
        }
        if (n == 0) break;
        if (out.size() + static_cast<size_t>(n) > kMaxProfileFileSize) {
            DebugLogA("profile read %s: larger than %zu bytes\n", path.c_str(),
                      kMaxProfileFileSize);
            ok = false;
            break;
        }
        out.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    if (!ok) out.clear();
    return ok;
}

}  // namespace

ProfileResult WriteSceneProfile(const std::string& path, const TuningModel& live) {
    return writeResult(path, SceneProfileText(live));
}

ProfileResult WriteWholeProfile(const std::string& path, const TuningRecords& records) {
    return writeResult(path, WholeProfileText(records));
}

ProfileResult ReadSceneProfile(const std::string& path, TuningModel& live) {
    std::string text;
    if (!readFile(path, text)) return {false, kProfileOpenError};
    return ReadSceneProfileText(text, live);
}

ProfileResult ReadWholeProfile(const std::string& path, TuningRecords& records) {
    std::string text;
    if (!readFile(path, text)) return {false, kProfileOpenError};
    return ReadWholeProfileText(text, records);
}

}  // namespace norvane
