#pragma once
// A relay client that misbehaves on purpose: a plain socket that sends command reports
// without reading the answers, sits idle, or reads whatever comes until the server closes it.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "device/protocol/Frame.h"

namespace norvane::test {

class RawClient {
public:
    // Connects to 127.0.0.1:port. A `receiveBuffer` above 0 is set before connecting, so a
    // client that does not read fills up after that many bytes.
    explicit RawClient(uint16_t port, int receiveBuffer = 0) {
        mFd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (mFd < 0) return;
        if (receiveBuffer > 0) {
            ::setsockopt(mFd, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
        }
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_port = htons(port);
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::connect(mFd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) close();
    }
    ~RawClient() { close(); }
    RawClient(const RawClient&) = delete;
    RawClient& operator=(const RawClient&) = delete;

    bool connected() const { return mFd >= 0; }
    void close() {
        if (mFd >= 0) ::close(mFd);
        mFd = -1;
    }

    // One command as the wire carries it: the 64 bytes of the report without its id.
    static std::vector<uint8_t> wireReport(uint8_t cls, uint8_t sub, uint8_t op,
                                           std::vector<uint8_t> payload) {
        const proto::OutputReport r = proto::buildCommandReport(cls, sub, op, payload);
        return {r.begin() + 1, r.end()};
    }

    // Ends both directions now (the server sees the client leave); the socket is closed later.
    // May be called from another thread.
    void hangUp() { ::shutdown(mFd, SHUT_RDWR); }

    // Asks for the handshake and waits for one report back: true once the server serves this
    // client.
    bool served(int guardMs = 5000) {
        return connected() &&
               send(wireReport(proto::CMD_MCU, proto::mcu::HANDSHAKE, proto::OP_GET, {})) &&
               read(proto::kInputReportSize, guardMs).size() == proto::kInputReportSize;
    }

    bool send(std::span<const uint8_t> bytes) {
        return ::send(mFd, bytes.data(), bytes.size(), MSG_NOSIGNAL) ==
               static_cast<ssize_t>(bytes.size());
    }

    // Sends `report` again and again without reading a single answer, until the server takes
    // nothing more for `stallMs` or `max` went out. Returns the number of whole reports sent.
    int flood(std::span<const uint8_t> report, int max, int stallMs = 200) {
        int sent = 0;
        size_t offset = 0;  // a report cut short is finished before anything else
        while (sent < max) {
            const ssize_t n = ::send(mFd, report.data() + offset, report.size() - offset,
                                     MSG_NOSIGNAL | MSG_DONTWAIT);
            if (n > 0) {
                offset += static_cast<size_t>(n);
                if (offset == report.size()) {
                    offset = 0;
                    ++sent;
                }
                continue;
            }
            pollfd p{mFd, POLLOUT, 0};
            if (::poll(&p, 1, stallMs) <= 0 || !(p.revents & POLLOUT)) break;
        }
        return sent;
    }

    // The next `count` bytes, or fewer when the connection ends or `guardMs` pass.
    std::string read(size_t count, int guardMs) {
        std::string out;
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(guardMs);
        while (out.size() < count && std::chrono::steady_clock::now() < until) {
            pollfd p{mFd, POLLIN, 0};
            if (::poll(&p, 1, 50) <= 0) continue;
            char buf[256];
            const ssize_t n = ::recv(mFd, buf, std::min(sizeof buf, count - out.size()), 0);
            if (n <= 0) break;
            out.append(buf, static_cast<size_t>(n));
        }
        return out;
    }

    struct Received {
        std::string bytes;
        bool closed = false;  // the server ended the connection (false: `guardMs` passed)
    };
    // Reads everything until the server closes the connection; gives up after `guardMs`.
    Received readUntilClosed(int guardMs) {
        Received r;
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(guardMs);
        while (std::chrono::steady_clock::now() < until) {
            pollfd p{mFd, POLLIN, 0};
            if (::poll(&p, 1, 50) <= 0) continue;
            char buf[4096];
            const ssize_t n = ::recv(mFd, buf, sizeof buf, 0);
            if (n <= 0) {
                r.closed = true;
                break;
            }
            r.bytes.append(buf, static_cast<size_t>(n));
        }
        return r;
    }

private:
    int mFd = -1;
};

// A port where connecting never completes: a listener that accepts nothing, with its queue of
// pending connections already full, so the kernel leaves further attempts unanswered.
class UnansweredListener {
public:
    UnansweredListener() {
        mFd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof addr;
        if (mFd < 0 || ::bind(mFd, reinterpret_cast<sockaddr*>(&addr), len) != 0 ||
            ::listen(mFd, 0) != 0 ||
            ::getsockname(mFd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
            return;
        }
        mPort = ntohs(addr.sin_port);
        mFiller = std::make_unique<RawClient>(mPort);  // takes the one place in the queue
    }
    ~UnansweredListener() {
        mFiller.reset();
        if (mFd >= 0) ::close(mFd);
    }
    // 0 when the listener could not be set up.
    uint16_t port() const { return mFiller && mFiller->connected() ? mPort : 0; }

private:
    int mFd = -1;
    uint16_t mPort = 0;
    std::unique_ptr<RawClient> mFiller;
};

}  // namespace norvane::test
