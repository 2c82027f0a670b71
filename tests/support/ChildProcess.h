#pragma once
// Runs a program of ours as a child process and reads its standard output line by line.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace norvane::test {

class ChildProcess {
public:
    explicit ChildProcess(const std::vector<std::string>& argv) {
        int out[2];
        if (pipe2(out, O_CLOEXEC) != 0) return;
        mPid = fork();
        if (mPid == 0) {
            dup2(out[1], STDOUT_FILENO);
            std::vector<char*> args;
            for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
            args.push_back(nullptr);
            execv(args[0], args.data());
            _exit(127);
        }
        close(out[1]);
        mOut = out[0];
    }
    ~ChildProcess() {
        stop();
        if (mOut >= 0) close(mOut);
    }
    bool started() const { return mPid > 0; }

    // The next line of output (without the line break), or "" after `timeoutMs` or at EOF.
    std::string readLine(int timeoutMs) {
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        for (;;) {
            const size_t nl = mBuffer.find('\n');
            if (nl != std::string::npos) {
                std::string line = mBuffer.substr(0, nl);
                mBuffer.erase(0, nl + 1);
                return line;
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                                  deadline - std::chrono::steady_clock::now())
                                  .count();
            if (left <= 0) return "";
            pollfd p{mOut, POLLIN, 0};
            if (poll(&p, 1, static_cast<int>(left)) <= 0) return "";
            char buf[256];
            const ssize_t n = read(mOut, buf, sizeof buf);
            if (n <= 0) return "";
            mBuffer.append(buf, static_cast<size_t>(n));
        }
    }

    // Ends the child (SIGTERM) and returns its exit status, or -1.
    int stop() {
        if (mPid <= 0) return -1;
        kill(mPid, SIGTERM);
        int status = 0;
        waitpid(mPid, &status, 0);
        mPid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // Like stop(), but a child still running after `guardMs` is killed and -2 returned: a
    // guard against a child that ignores SIGTERM, not a measure of its speed.
    int stopWithin(int guardMs) {
        if (mPid <= 0) return -1;
        kill(mPid, SIGTERM);
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(guardMs);
        int status = 0;
        while (waitpid(mPid, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() >= until) {
                kill(mPid, SIGKILL);
                waitpid(mPid, &status, 0);
                mPid = -1;
                return -2;
            }
            usleep(10000);
        }
        mPid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    pid_t mPid = -1;
    int mOut = -1;
    std::string mBuffer;
};

// What a finished run of a tool printed and how it exited.
struct ToolRun {
    int exitCode = -1;
    std::string out;
};

// Runs a shell command line of fixed test text (arguments are never user input here) and
// collects its standard output.
inline ToolRun runCommand(const std::string& commandLine) {
    ToolRun r;
    FILE* p = popen(commandLine.c_str(), "r");
    if (!p) return r;
    char buf[4096];
    while (size_t n = fread(buf, 1, sizeof buf, p)) r.out.append(buf, n);
    const int status = pclose(p);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

// The command-line tool built with the tests; NORVANE_DSPCTL in the environment overrides it
// (sanitizer builds that test another build's tool).
inline std::string dspctlPath() {
    const char* p = std::getenv("NORVANE_DSPCTL");
    return p ? p : NORVANE_DSPCTL_PATH;
}

}  // namespace norvane::test
