#include "device/transport/TcpBackend.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <mutex>
#include <thread>

#include "device/protocol/Protocol.h"
#include "device/transport/Socket.h"

namespace norvane {

namespace {

using Clock = std::chrono::steady_clock;

// How long an open listens for a refusal after connecting. A relay refuses as soon as it
// accepts, so on a working network the refusal is there well within this; one that comes
// later is still recognised on the first read or write.
constexpr int kRefusalGraceMs = 50;
// A refused open tries again for this long, a pause between tries: a relay is free as soon as
// its client leaves, and a presence probe or a one-shot command leaves within this time, so
// two programs that reach for the relay at the same moment do not fail each other.
constexpr auto kBusyRetry = std::chrono::milliseconds(300);
constexpr auto kBusyRetryPause = std::chrono::milliseconds(50);

constexpr char kInUseText[] = "the amplifier is in use by another program";

long msUntil(Clock::time_point deadline) {
    return static_cast<long>(
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count());
}

bool isRefusal(std::span<const uint8_t> bytes) {
    return bytes.size() == kRelayBusy.size() &&
           std::equal(bytes.begin(), bytes.end(), kRelayBusy.begin());
}

// True when the first bytes of the connection, arriving within `graceMs`, are the refusal. A
// report, nothing at all, or the connection closing plainly leave the connection to the reads.
bool refusedAtOpen(int fd, int graceMs) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(graceMs);
    for (;;) {
        const long left = std::max(msUntil(deadline), 0L);
        if (net::waitReadable(fd, static_cast<int>(left)) != 1) return false;
        uint8_t buf[kRelayBusy.size()];
        const ssize_t n = ::recv(fd, buf, sizeof buf, MSG_PEEK | MSG_DONTWAIT);
        if (n <= 0) return false;
        const std::span<const uint8_t> seen(buf, static_cast<size_t>(n));
        if (isRefusal(seen)) return true;
        if (!std::equal(seen.begin(), seen.end(), kRelayBusy.begin()) || left == 0) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));  // the rest is on its way
    }
}

}  // namespace

int ReportReader::read(uint8_t* out64, int timeoutMs) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (mFill < sizeof mBuf) {
        const long left = msUntil(deadline);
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
    TcpDevice(int fd, std::string name, int writeTimeoutMs,
              std::shared_ptr<std::atomic<bool>> inUse)
        : mFd(fd),
          mName(std::move(name)),
          mWriteTimeoutMs(writeTimeoutMs),
          mInUse(std::move(inUse)),
          mReader(fd) {}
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
        const net::SendResult sent =
            net::sendAllWithin(mFd, report, sizeof report, mWriteTimeoutMs);
        if (sent == net::SendResult::Sent) return static_cast<int>(len);
        if (!mGotReport && refusalWaiting()) {
            refused();
        } else {
            fail(sent == net::SendResult::TimedOut ? "the relay takes no reports"
                                                   : "connection lost while writing");
        }
        return -1;
    }

    int read(uint8_t* buf, size_t len, int timeoutMs) override {
        if (mClosed) return -1;
        uint8_t report[proto::kInputReportSize];
        const int n = mReader.read(report, timeoutMs);
        if (n < 0) {
            if (!mGotReport && isRefusal(mReader.pending())) {
                refused();
            } else {
                fail(mCancelled ? "closed" : "connection closed by the relay");
            }
            return -1;
        }
        if (n == 0) return 0;
        mGotReport = true;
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
    // A write failed before anything was read: the relay may have refused the connection after
    // the open had stopped listening for it. Peeking leaves the bytes to the reader.
    bool refusalWaiting() const {
        uint8_t buf[proto::kInputReportSize];
        const ssize_t n = ::recv(mFd, buf, sizeof buf, MSG_PEEK | MSG_DONTWAIT);
        return n > 0 && isRefusal(std::span<const uint8_t>(buf, static_cast<size_t>(n)));
    }

    void refused() {
        *mInUse = true;
        fail(kInUseText);
    }

    void fail(const char* why) {
        mClosed = true;
        std::lock_guard lock(mErrorMutex);
        mError = why;
    }

    int mFd;
    std::string mName;
    int mWriteTimeoutMs;
    std::shared_ptr<std::atomic<bool>> mInUse;
    ReportReader mReader;  // used by the one reader thread only
    std::atomic<bool> mGotReport{false};
    std::mutex mWriteMutex;
    std::atomic<bool> mClosed{false};
    std::atomic<bool> mCancelled{false};
    std::mutex mErrorMutex;
    std::string mError;
};

}  // namespace

TcpBackend::TcpBackend(std::string host, uint16_t port, int timeoutMs)
    : mHost(std::move(host)), mPort(port), mTimeoutMs(timeoutMs) {}

std::string TcpBackend::describe() const {
    return "tcp:" + mHost + ":" + std::to_string(mPort);
}

std::unique_ptr<HidDevice> TcpBackend::openFirst(uint16_t, uint16_t) {
    *mInUse = false;
    const auto deadline = Clock::now() + std::chrono::milliseconds(mTimeoutMs);
    const auto retryUntil = std::min(deadline, Clock::now() + kBusyRetry);
    for (;;) {
        const int fd = net::connectTcp(
            mHost, mPort, static_cast<int>(std::max(msUntil(deadline), 1L)), mLastError);
        if (fd < 0) return nullptr;
        const long left = std::max(msUntil(deadline), 0L);
        if (!refusedAtOpen(fd, static_cast<int>(std::min<long>(left, kRefusalGraceMs)))) {
            return std::make_unique<TcpDevice>(fd, mHost + ":" + std::to_string(mPort), mTimeoutMs,
                                               mInUse);
        }
        net::closeSocket(fd);
        if (Clock::now() + kBusyRetryPause >= retryUntil) break;
        std::this_thread::sleep_for(kBusyRetryPause);
    }
    *mInUse = true;
    mLastError = kInUseText;
    return nullptr;
}

}  // namespace norvane
