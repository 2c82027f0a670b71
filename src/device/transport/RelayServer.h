#pragma once
// Serves a device over TCP with the relay wire format (raw 64-byte reports each way), one
// client at a time. The device is opened when a client connects and closed when it leaves;
// a device that goes away (unplug) ends the client's connection, which the client sees as a
// removal. Serving the virtual amplifier this way is the emulator; serving USB is the relay.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "device/transport/HidBackend.h"

namespace norvane {

class RelayServer {
public:
    explicit RelayServer(std::shared_ptr<HidBackend> backend);
    ~RelayServer();

    // Binds and listens. False with `error` set when the address cannot be used.
    bool listen(const std::string& host, uint16_t port, std::string& error);
    uint16_t port() const { return mPort; }

    // Accepts and serves clients until stop() is called (from any thread or a signal
    // handler's flag through stopRequested). Returns when stopped.
    void run(const std::function<bool()>& stopRequested = {});
    void stop() { mStop = true; }

    // Progress messages ("client connected" ...) for the command-line tool; may be empty.
    void setNotice(std::function<void(const std::string&)> notice) { mNotice = std::move(notice); }

private:
    void serveClient(int fd, const std::function<bool()>& stopRequested);
    bool stopping(const std::function<bool()>& stopRequested) const;

    std::shared_ptr<HidBackend> mBackend;
    int mListenFd = -1;
    uint16_t mPort = 0;
    std::atomic<bool> mStop{false};
    std::function<void(const std::string&)> mNotice;
};

}  // namespace norvane
