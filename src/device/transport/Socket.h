#pragma once
// Small POSIX TCP helpers for the relay transport and its servers.

#include <cstdint>
#include <functional>
#include <string>

namespace norvane::net {

// Splits "HOST:PORT" (an IPv6 host in brackets: "[::1]:7000"). A bare "PORT" gives the
// loopback host. False when the text is not of that form or the port is not 0..65535.
bool parseHostPort(const std::string& text, std::string& host, uint16_t& port);

// A connected stream socket, or -1 with `error` set. `timeoutMs` bounds the connection attempts
// (every address the name resolves to shares it); resolving the name itself is not bounded.
int connectTcp(const std::string& host, uint16_t port, int timeoutMs, std::string& error);

// A listening socket bound to host:port (port 0 picks a free one; `boundPort` receives it),
// or -1 with `error` set.
int listenTcp(const std::string& host, uint16_t port, uint16_t& boundPort, std::string& error);

enum class SendResult { Sent, Failed, TimedOut, Stopped };

// Sends all bytes within `timeoutMs`. While the peer takes nothing it waits in slices of at
// most 100 ms; `stop` (may be empty) is asked before each wait and ends the send when it
// returns true, so it also tells the caller that the peer is behind. Never raises SIGPIPE.
// After any result but Sent part of the data may have gone out, so the stream is out of step
// and must be closed.
SendResult sendAllWithin(int fd, const uint8_t* data, size_t len, int timeoutMs,
                         const std::function<bool()>& stop = {});

// Waits until `fd` is readable or `timeoutMs` passes: 1 readable, 0 timeout, -1 error.
int waitReadable(int fd, int timeoutMs);

// True once the peer has closed its end or the connection failed (bytes it sent before may
// still wait to be read).
bool peerClosed(int fd);

void closeSocket(int fd);

}  // namespace norvane::net
