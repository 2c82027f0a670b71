#include "device/transport/RelayServer.h"

#include <sys/socket.h>

#include <thread>

#include "device/protocol/Protocol.h"
#include "device/transport/Socket.h"
#include "device/transport/TcpBackend.h"

namespace norvane {

namespace {
constexpr int kPollMs = 100;  // how often loops look at the stop flag
}

RelayServer::RelayServer(std::shared_ptr<HidBackend> backend) : mBackend(std::move(backend)) {}

RelayServer::~RelayServer() {
    net::closeSocket(mListenFd);
}

bool RelayServer::listen(const std::string& host, uint16_t port, std::string& error) {
    mListenFd = net::listenTcp(host, port, mPort, error);
    return mListenFd >= 0;
}

bool RelayServer::stopping(const std::function<bool()>& stopRequested) const {
    return mStop || (stopRequested && stopRequested());
}

void RelayServer::run(const std::function<bool()>& stopRequested) {
    while (!stopping(stopRequested)) {
        const int ready = net::waitReadable(mListenFd, kPollMs);
        if (ready <= 0) continue;
        const int fd = ::accept4(mListenFd, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) continue;
        if (mNotice) mNotice("client connected");
        serveClient(fd, stopRequested);
        net::closeSocket(fd);
        if (mNotice) mNotice("client disconnected");
        if (stopping(stopRequested)) break;
    }
}

void RelayServer::serveClient(int fd, const std::function<bool()>& stopRequested) {
    if (mBackend->init() != 0) return;
    std::shared_ptr<HidDevice> dev = mBackend->openFirst(proto::kVendorId, proto::kProductId);
    if (!dev) {
        if (mNotice) mNotice("no device to serve; closing the connection");
        return;
    }
    std::atomic<bool> done{false};

    // Device to client.
    std::thread up([&] {
        uint8_t report[proto::kInputReportSize];
        while (!done && !stopping(stopRequested)) {
            const int n = dev->read(report, sizeof report, kPollMs);
            if (n < 0) break;  // device removed
            if (n == 0) continue;
            for (int i = n; i < static_cast<int>(sizeof report); ++i) report[i] = 0;
            if (!net::sendAll(fd, report, sizeof report)) break;
        }
        done = true;
        ::shutdown(fd, SHUT_RDWR);  // ends the client side's read too
    });

    // Client to device.
    ReportReader reader(fd);
    uint8_t report[1 + proto::kInputReportSize];
    report[0] = 0;  // report id
    while (!done && !stopping(stopRequested)) {
        const int n = reader.read(report + 1, kPollMs);
        if (n < 0) break;
        if (n == 0) continue;
        if (dev->write(report, sizeof report) < 0) break;
    }
    done = true;
    dev->cancel();
    up.join();
}

}  // namespace norvane
