#pragma once
// Serves a device over TCP with the relay wire format (raw 64-byte reports each way), one
// client at a time. The device is opened when a client's session starts and closed when it
// ends; a device that goes away (unplug) ends the client's connection, which the client sees
// as a removal. Serving the virtual amplifier this way is the emulator; serving USB is the
// relay.
//
// Sessions never leak into one another:
//  - a client that connects while another is served is refused at once: it receives
//    kRelayBusy and its connection is closed, and nothing it sent is ever read (one whose
//    predecessor has just hung up is served once that session has wound down);
//  - a session starts by reading and dropping whatever the device still holds for an
//    earlier client;
//  - while a report waits for the client to take it, nothing more is read from the client, so
//    a client that sends without reading piles nothing up;
//  - a session ends when the client leaves, sends no report for the idle time, leaves a report
//    untaken for the send time, or the device goes away; and on stop.
//
// Threads: run() accepts on the calling thread; a session runs on a thread of its own plus one
// for the device-to-client direction. Every wait is sliced so that a stop ends run() within
// a few tenths of a second.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "core/HidBackend.h"

namespace norvane {

struct RelayLimits {
    // A session whose client sends no report for this long ends (0: never).
    std::chrono::milliseconds idle{std::chrono::seconds(60)};
    // A session whose client leaves a report untaken for this long ends.
    std::chrono::milliseconds send{std::chrono::seconds(5)};
};

class RelayServer {
public:
    using Limits = RelayLimits;

    explicit RelayServer(std::shared_ptr<HidBackend> backend, Limits limits = {});
    ~RelayServer();

    // Binds and listens. False with `error` set when the address cannot be used.
    bool listen(const std::string& host, uint16_t port, std::string& error);
    uint16_t port() const { return mPort; }

    // Accepts and serves clients until stop() is called (from any thread or a signal
    // handler's flag through stopRequested, which the session threads call too). Returns when
    // stopped, the session ended.
    void run(const std::function<bool()>& stopRequested = {});
    void stop() { mStop = true; }

    // Progress messages ("client connected" ...) for the command-line tool; may be empty. Called
    // from the accepting and the session threads. Set before run().
    void setNotice(std::function<void(const std::string&)> notice) { mNotice = std::move(notice); }

private:
    using StopCheck = std::function<bool()>;
    struct Flow;

    bool stopping(const std::function<bool()>& stopRequested) const;
    void acceptOne(const StopCheck& stopNow);
    bool handOver(const StopCheck& stopNow);
    void startSession(int fd, const StopCheck& stopNow);
    void endSession();
    void refuse(int fd);
    void serveClient(int fd, const StopCheck& stopNow);
    void toClient(HidDevice& dev, int fd, Flow& flow, const StopCheck& stopNow);
    void toDevice(HidDevice& dev, int fd, Flow& flow, const StopCheck& stopNow);
    void notice(const std::string& text) const;

    std::shared_ptr<HidBackend> mBackend;
    const Limits mLimits;
    int mListenFd = -1;
    uint16_t mPort = 0;
    std::atomic<bool> mStop{false};
    std::function<void(const std::string&)> mNotice;

    // The session, touched by the accepting thread only: its client's socket (closed once the
    // session thread has been joined, so the number is never reused under it) and its thread,
    // which sets mSessionOver as its last act.
    int mClientFd = -1;
    std::thread mSession;
    std::atomic<bool> mSessionOver{false};
};

}  // namespace norvane
