#pragma once
// Small POSIX TCP helpers for the relay transport and its servers.

#include <cstdint>
#include <string>

namespace norvane::net {

// Splits "HOST:PORT" (an IPv6 host in brackets: "[::1]:7000"). A bare "PORT" gives the
// loopback host. False when the text is not of that form or the port is not 0..65535.
bool parseHostPort(const std::string& text, std::string& host, uint16_t& port);

// A connected stream socket, or -1 with `error` set.
int connectTcp(const std::string& host, uint16_t port, std::string& error);

// A listening socket bound to host:port (port 0 picks a free one; `boundPort` receives it),
// or -1 with `error` set.
int listenTcp(const std::string& host, uint16_t port, uint16_t& boundPort, std::string& error);

// Sends all bytes; false on any error (the peer closing included). Never raises SIGPIPE.
bool sendAll(int fd, const uint8_t* data, size_t len);

// Waits until `fd` is readable or `timeoutMs` passes: 1 readable, 0 timeout, -1 error.
int waitReadable(int fd, int timeoutMs);

void closeSocket(int fd);

}  // namespace norvane::net
