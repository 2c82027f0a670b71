/*
 * Thin POSIX socket wrappers: host:port parsing, name resolution, connecting under one shared
 * deadline, listening on a possibly kernel-chosen port, and bounded sending, waiting and probing.
 * Sockets are created close-on-exec, and connects run non-blocking but hand back blocking
 * descriptors. Sends use MSG_NOSIGNAL, so a closed peer yields an error rather than SIGPIPE.
 */
#include "device/transport/Socket.h"

#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>

namespace norvane::net {

namespace {
using Clock = std::chrono::steady_clock;
// Pending connections the kernel holds for a server. Servers accept (or refuse) at once, but
// a burst of connections can still arrive while the accepting thread waits for a core; one
// that finds the queue full is not refused but retried a second later.
constexpr int kListenBacklog = SOMAXCONN;
// The longest a waiting send goes without looking at its stop condition.
constexpr long kSliceMs = 100;
}  // namespace

// There are three forms: "[v6]:port", "host:port" split at the last colon, and a bare port on
// 127.0.0.1. `host` is written before the later checks, so it may change even when false is
// returned.
bool parseHostPort(const std::string& text, std::string& host, uint16_t& port) {
    std::string portText;
    if (!text.empty() && text.front() == '[') {
        const size_t close = text.find(']');
        // A ':' must follow ']': "[::1]" alone is rejected, while "[::1]:" gets through here with
        // an empty port that the check below rejects.
        if (close == std::string::npos || close + 1 >= text.size() || text[close + 1] != ':') {
            return false;
        }
        host = text.substr(1, close - 1);
        portText = text.substr(close + 2);
    } else if (const size_t colon = text.rfind(':'); colon != std::string::npos) {
        host = text.substr(0, colon);
        portText = text.substr(colon + 1);
        // An unbracketed host that still holds a colon, as in "::1:7000", cannot be split
        // unambiguously.
        if (host.find(':') != std::string::npos) return false;  // IPv6 needs brackets
    } else {
        host = "127.0.0.1";
        portText = text;
    }
    // Five digits at most keeps the value below 100000, so the loop cannot overflow; "70000"
    // passes here and fails the range test. Port 0 is accepted.
    if (host.empty() || portText.empty() || portText.size() > 5) return false;
    unsigned long value = 0;
    for (char c : portText) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + static_cast<unsigned>(c - '0');
    }
    if (value > 65535) return false;
    port = static_cast<uint16_t>(value);
    return true;
}

namespace {

// The caller owns the returned list and must pass it to freeaddrinfo; AF_UNSPEC lets one name
// yield both IPv4 and IPv6 addresses.
addrinfo* resolve(const std::string& host, uint16_t port, bool passive, std::string& error) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = passive ? AI_PASSIVE : 0;
    addrinfo* result = nullptr;
    const std::string service = std::to_string(port);
    const int rc = getaddrinfo(host.c_str(), service.c_str(), &hints, &result);
    if (rc != 0) {
        error = std::string("cannot resolve ") + host + ": " + gai_strerror(rc);
        return nullptr;
    }
    return result;
}

long msUntil(Clock::time_point deadline) {
    return static_cast<long>(
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count());
}

// One non-blocking connect to `a`, waited for until `deadline`. The socket returned is blocking
// again; -1 with `error` set on failure.
int connectOne(const addrinfo* a, Clock::time_point deadline, std::string& error) {
    const int fd =
        ::socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK, a->ai_protocol);
    if (fd < 0) {
        error = std::strerror(errno);
        return -1;
    }
    // A non-blocking connect normally reports EINPROGRESS. The loop then polls for writability,
    // reads the outcome from SO_ERROR, and rechecks the deadline after every timeout or
    // interruption.
    int rc = ::connect(fd, a->ai_addr, a->ai_addrlen);
    int err = rc == 0 ? 0 : errno;
    while (err == EINPROGRESS || err == EINTR) {
        const long left = msUntil(deadline);
        if (left <= 0) {
            error = "timed out";
            ::close(fd);
            return -1;
        }
        pollfd p{fd, POLLOUT, 0};
        rc = ::poll(&p, 1, static_cast<int>(left));
        if (rc < 0 && errno != EINTR) {
            err = errno;
            break;
        }
        if (rc <= 0) continue;
        socklen_t len = sizeof err;
        if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len) != 0) err = errno;
    }
    if (err != 0) {
        error = std::strerror(err);
        ::close(fd);
        return -1;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

}  // namespace

int connectTcp(const std::string& host, uint16_t port, int timeoutMs, std::string& error) {
    // The deadline starts before name resolution, so a slow lookup shortens the time left for
    // connecting.
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    addrinfo* list = resolve(host, port, false, error);
    if (!list) return -1;
    int fd = -1;
    // Addresses are tried in resolver order until one connects; `error` describes the last failed
    // attempt.
    for (addrinfo* a = list; a && fd < 0; a = a->ai_next) {
        std::string why;
        fd = connectOne(a, deadline, why);
        if (fd < 0) {
            error = "cannot connect to " + host + ":" + std::to_string(port) + ": " + why;
        }
    }
    freeaddrinfo(list);
    if (fd >= 0) {
        // Disables Nagle's algorithm so each small report goes out without waiting for more data.
        int one = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    }
    return fd;
}

int listenTcp(const std::string& host, uint16_t port, uint16_t& boundPort, std::string& error) {
    addrinfo* list = resolve(host, port, true, error);
    if (!list) return -1;
    int fd = -1;
    for (addrinfo* a = list; a; a = a->ai_next) {
        fd = ::socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC, a->ai_protocol);
        if (fd < 0) continue;
        int one = 1;
        ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        if (::bind(fd, a->ai_addr, a->ai_addrlen) == 0 && ::listen(fd, kListenBacklog) == 0) break;
        error = std::string("cannot listen on ") + host + ":" + std::to_string(port) + ": " +
                std::strerror(errno);
        ::close(fd);
        fd = -1;
    }
    freeaddrinfo(list);
    if (fd < 0) return -1;
    // Reads back the bound address, so that a request for port 0 reports the port the kernel
    // picked.
    sockaddr_storage addr{};
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    boundPort = addr.ss_family == AF_INET6
                    ? ntohs(reinterpret_cast<sockaddr_in6*>(&addr)->sin6_port)
                    : ntohs(reinterpret_cast<sockaddr_in*>(&addr)->sin_port);
    return fd;
}

SendResult sendAllWithin(int fd, const uint8_t* data, size_t len, int timeoutMs,
                         const std::function<bool()>& stop) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (len > 0) {
        const ssize_t n = ::send(fd, data, len, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) {
            data += n;
            len -= static_cast<size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        // A zero return, or any error other than a full buffer, ends the send as Failed.
        if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) return SendResult::Failed;
        // The peer takes nothing now: wait for room a slice at a time, so a stop is seen.
        if (stop && stop()) return SendResult::Stopped;
        const long left = msUntil(deadline);
        if (left <= 0) return SendResult::TimedOut;
        pollfd p{fd, POLLOUT, 0};
        // Each wait lasts at most 100 ms, so a stalled peer under a 5000 ms limit gets about 50
        // stop checks.
        if (::poll(&p, 1, static_cast<int>(std::min(left, kSliceMs))) < 0 && errno != EINTR) {
            return SendResult::Failed;
        }
    }
    return SendResult::Sent;
}

int waitReadable(int fd, int timeoutMs) {
    pollfd p{fd, POLLIN, 0};
    for (;;) {
        const int rc = ::poll(&p, 1, timeoutMs);
        if (rc < 0 && errno == EINTR) continue;
        if (rc < 0) return -1;
        if (rc == 0) return 0;
        // Hang-up and error count as readable so the caller's recv sees the end; only POLLNVAL
        // gives -1. After EINTR the poll restarts with the full timeout.
        return (p.revents & (POLLIN | POLLHUP | POLLERR)) ? 1 : -1;
    }
}

bool peerClosed(int fd) {
    // A zero timeout means this never blocks; POLLRDHUP reports the peer's shutdown even while
    // unread data remains.
    pollfd p{fd, POLLRDHUP, 0};
    return ::poll(&p, 1, 0) > 0 && (p.revents & (POLLRDHUP | POLLHUP | POLLERR | POLLNVAL));
}

void closeSocket(int fd) {
    if (fd >= 0) ::close(fd);
}

}  // namespace norvane::net
