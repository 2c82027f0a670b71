#include "device/transport/RelayServer.h"

#include <sys/socket.h>

#include <algorithm>

#include "device/protocol/Protocol.h"
#include "device/transport/Socket.h"
#include "device/transport/TcpBackend.h"

namespace norvane {

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

constexpr int kPollMs = 100;  // how often loops look at the stop flag
// Answers still on their way to an earlier client: the device counts as quiet once nothing
// arrives for this long; kDrainMax bounds a device that keeps talking.
constexpr int kDrainQuietMs = 20;
constexpr milliseconds kDrainMax{1000};
// How long a newcomer waits for the session of a client that has just hung up to wind down.
constexpr milliseconds kHandOver{2000};
// How often a paused client-to-device direction looks again.
constexpr milliseconds kBehindPause{5};

std::string durationText(milliseconds d) {
    return d.count() % 1000 == 0 ? std::to_string(d.count() / 1000) + " s"
                                 : std::to_string(d.count()) + " ms";
}

// Reads and drops the reports the device still holds for an earlier client.
void discardPending(HidDevice& dev, const std::function<bool()>& stopNow) {
    uint8_t report[proto::kInputReportSize];
    const auto until = Clock::now() + kDrainMax;
    while (!stopNow() && Clock::now() < until &&
           dev.read(report, sizeof report, kDrainQuietMs) > 0) {
    }
}

}  // namespace

// What the two directions of one session tell each other.
struct RelayServer::Flow {
    std::atomic<bool> done{false};
    // A report waits for the client to take it: the client is not read meanwhile.
    std::atomic<bool> clientBehind{false};
};

RelayServer::RelayServer(std::shared_ptr<HidBackend> backend, Limits limits)
    : mBackend(std::move(backend)), mLimits(limits) {}

RelayServer::~RelayServer() {
    endSession();
    net::closeSocket(mListenFd);
}

bool RelayServer::listen(const std::string& host, uint16_t port, std::string& error) {
    mListenFd = net::listenTcp(host, port, mPort, error);
    return mListenFd >= 0;
}

bool RelayServer::stopping(const std::function<bool()>& stopRequested) const {
    return mStop || (stopRequested && stopRequested());
}

void RelayServer::notice(const std::string& text) const {
    if (mNotice) mNotice(text);
}

void RelayServer::run(const std::function<bool()>& stopRequested) {
    const StopCheck stopNow = [this, &stopRequested] { return stopping(stopRequested); };
    while (!stopNow()) {
        if (net::waitReadable(mListenFd, kPollMs) > 0) acceptOne(stopNow);
        if (mSessionOver) endSession();
    }
    endSession();
}

void RelayServer::acceptOne(const StopCheck& stopNow) {
    const int fd = ::accept4(mListenFd, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) return;
    if (mSession.joinable() && !handOver(stopNow)) {
        refuse(fd);
        return;
    }
    startSession(fd, stopNow);
}

// True when the session has ended, or its client has left and the session ends in time.
bool RelayServer::handOver(const StopCheck& stopNow) {
    if (!mSessionOver && !net::peerClosed(mClientFd)) return false;
    const auto until = Clock::now() + kHandOver;
    while (!mSessionOver && Clock::now() < until && !stopNow()) {
        std::this_thread::sleep_for(milliseconds(2));
    }
    if (!mSessionOver) return false;
    endSession();
    return true;
}

void RelayServer::refuse(int fd) {
    notice("refused a client: another one is being served");
    // Nothing the refused client sent is read; it only learns why it is turned away.
    (void)::send(fd, kRelayBusy.data(), kRelayBusy.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    ::shutdown(fd, SHUT_WR);
    net::closeSocket(fd);
}

void RelayServer::startSession(int fd, const StopCheck& stopNow) {
    notice("client connected");
    mClientFd = fd;
    mSessionOver = false;
    mSession = std::thread([this, fd, stopNow] {
        serveClient(fd, stopNow);
        ::shutdown(fd, SHUT_RDWR);  // the client sees the end at once
        mSessionOver = true;
    });
}

void RelayServer::endSession() {
    if (!mSession.joinable()) return;
    mSession.join();
    net::closeSocket(mClientFd);
    mClientFd = -1;
    mSessionOver = false;
    notice("client disconnected");
}

void RelayServer::serveClient(int fd, const StopCheck& stopNow) {
    if (mBackend->init() != 0) return;
    std::shared_ptr<HidDevice> dev = mBackend->openFirst(proto::kVendorId, proto::kProductId);
    if (!dev) {
        notice("no device to serve; closing the connection");
        return;
    }
    discardPending(*dev, stopNow);
    Flow flow;
    std::thread up([&] { toClient(*dev, fd, flow, stopNow); });
    toDevice(*dev, fd, flow, stopNow);
    flow.done = true;
    dev->cancel();
    up.join();
}

void RelayServer::toClient(HidDevice& dev, int fd, Flow& flow, const StopCheck& stopNow) {
    const auto over = [&] { return flow.done || stopNow(); };
    // Asked by the send each time the client has no room for the report.
    const auto behind = [&] {
        flow.clientBehind = true;
        return over();
    };
    uint8_t report[proto::kInputReportSize];
    while (!over()) {
        const int n = dev.read(report, sizeof report, kPollMs);
        if (n < 0) {
            if (!over()) notice("the device went away; closing the connection");
            break;
        }
        if (n == 0) continue;
        std::fill(report + n, std::end(report), 0);
        const net::SendResult sent = net::sendAllWithin(
            fd, report, sizeof report, static_cast<int>(mLimits.send.count()), behind);
        flow.clientBehind = false;
        if (sent == net::SendResult::TimedOut) {
            notice("the client took no report for " + durationText(mLimits.send) +
                   "; closing the connection");
        }
        if (sent != net::SendResult::Sent) break;
    }
    flow.done = true;
    ::shutdown(fd, SHUT_RDWR);  // ends the other direction's read at once
}

void RelayServer::toDevice(HidDevice& dev, int fd, Flow& flow, const StopCheck& stopNow) {
    ReportReader reader(fd);
    uint8_t report[1 + proto::kInputReportSize];
    report[0] = 0;  // report id
    auto heard = Clock::now();
    while (!flow.done && !stopNow()) {
        if (flow.clientBehind) {
            // A client waiting for its answers is not idle.
            std::this_thread::sleep_for(kBehindPause);
            heard = Clock::now();
            continue;
        }
        const int n = reader.read(report + 1, kPollMs);
        if (n < 0) break;  // the client left
        if (n == 0) {
            if (mLimits.idle.count() > 0 && Clock::now() - heard >= mLimits.idle) {
                notice("the client sent nothing for " + durationText(mLimits.idle) +
                       "; closing the connection");
                break;
            }
            continue;
        }
        heard = Clock::now();
        if (dev.write(report, sizeof report) < 0) break;
    }
}

}  // namespace norvane
