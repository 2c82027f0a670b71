#include "device/transport/TcpBackend.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <mutex>

#include "device/protocol/Protocol.h"
#include "device/transport/Socket.h"

namespace norvane {

int ReportReader::read(uint8_t* out64, int timeoutMs) {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (mFill < sizeof mBuf) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        const int ready = net::waitReadable(mFd, static_cast<int>(left > 0 ? left : 0));
        if (ready == 0) return 0;  // a partial report stays buffered for the next call
        if (ready < 0) return -1;
        const ssize_t n = ::recv(mFd, mBuf + mFill, sizeof mBuf - mFill, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return -1;
        mFill += static_cast<size_t>(n);
    }
    std::memcpy(out64, mBuf, sizeof mBuf);
    mFill = 0;
    return static_cast<int>(sizeof mBuf);
}

namespace {

class TcpDevice : public HidDevice {
public:
    TcpDevice(int fd, std::string name) : mFd(fd), mName(std::move(name)), mReader(fd) {}
    ~TcpDevice() override { net::closeSocket(mFd); }

    bool readString(HidString which, std::wstring& out) override {
        std::string s;
        switch (which) {
            case HidString::Manufacturer:
                s = "relay";
                break;
            case HidString::Product:
                s = mName;
                break;
            case HidString::SerialNumber:
                s = "tcp";
                break;
            case HidString::Indexed1:
                s = "relay";
                break;
        }
        out.assign(s.begin(), s.end());
        return true;
    }

    bool setNonBlocking(bool) override { return true; }

    int write(const uint8_t* data, size_t len) override {
        if (mClosed || len == 0) return -1;
        uint8_t report[proto::kInputReportSize] = {};
        std::memcpy(report, data + 1, std::min(len - 1, sizeof report));
        std::lock_guard lock(mWriteMutex);
        if (!net::sendAll(mFd, report, sizeof report)) {
            fail("connection lost while writing");
            return -1;
        }
        return static_cast<int>(len);
    }

    int read(uint8_t* buf, size_t len, int timeoutMs) override {
        if (mClosed) return -1;
        uint8_t report[proto::kInputReportSize];
        const int n = mReader.read(report, timeoutMs);
        if (n < 0) {
            fail(mCancelled ? "closed" : "connection closed by the relay");
            return -1;
        }
        if (n == 0) return 0;
        const size_t count = std::min(len, sizeof report);
        std::memcpy(buf, report, count);
        return static_cast<int>(count);
    }

    void cancel() override {
        mCancelled = true;
        // Wakes a reader blocked in poll(); the descriptor itself is closed on destruction.
        ::shutdown(mFd, SHUT_RDWR);
    }

    std::string errorText() override {
        std::lock_guard lock(mErrorMutex);
        return mError;
    }

    // Also notices a connection the relay closed while nobody was reading: peeking does not
    // take any bytes away from the reader.
    bool gone() const override {
        if (mClosed || mCancelled) return true;
        pollfd p{mFd, POLLIN, 0};
        if (::poll(&p, 1, 0) <= 0) return false;
        if (p.revents & (POLLHUP | POLLERR | POLLNVAL)) return true;
        char byte;
        return ::recv(mFd, &byte, 1, MSG_PEEK | MSG_DONTWAIT) == 0;
    }

private:
    void fail(const char* why) {
        mClosed = true;
        std::lock_guard lock(mErrorMutex);
        mError = why;
    }

    int mFd;
    std::string mName;
    ReportReader mReader;  // used by the one reader thread only
    std::mutex mWriteMutex;
    std::atomic<bool> mClosed{false};
    std::atomic<bool> mCancelled{false};
    std::mutex mErrorMutex;
    std::string mError;
};

}  // namespace

TcpBackend::TcpBackend(std::string host, uint16_t port) : mHost(std::move(host)), mPort(port) {}

std::string TcpBackend::describe() const {
    return "tcp:" + mHost + ":" + std::to_string(mPort);
}

std::unique_ptr<HidDevice> TcpBackend::openFirst(uint16_t, uint16_t) {
    const int fd = net::connectTcp(mHost, mPort, mLastError);
    if (fd < 0) return nullptr;
    return std::make_unique<TcpDevice>(fd, mHost + ":" + std::to_string(mPort));
}

}  // namespace norvane
