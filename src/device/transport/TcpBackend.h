#pragma once
// A relay connection: the amplifier (or a virtual one) served by another process over TCP.
// Wire format: raw reports only. Host to device, each output report as its 64 bytes without
// the report id; device to host, each input report as 64 bytes. The connection closing is a
// device removal. The four device strings are made up here (manufacturer "relay", product
// "HOST:PORT"), so an open succeeds as with a device whose strings read.
//
// A relay serves one client at a time. A connection it cannot serve because another client
// holds the device receives kRelayBusy and is closed; nothing else is ever sent on it. The
// client looks for it while opening (and on the first read or write, should it come late),
// tries again for a short while (the relay is free as soon as its client leaves) and then
// reports the device as in use by another program.

#include <atomic>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "core/HidBackend.h"

namespace norvane {

// What a relay writes on a connection it refuses, before closing it. Shorter than a report,
// so a stream that ends after exactly these bytes is never a report cut short.
inline constexpr std::string_view kRelayBusy = "RELAY BUSY\n";

class TcpBackend : public HidBackend {
public:
    static constexpr int kDefaultTimeoutMs = 5000;

    // `timeoutMs` bounds opening (connecting and hearing whether the relay refuses) and the
    // write of each report.
    TcpBackend(std::string host, uint16_t port, int timeoutMs = kDefaultTimeoutMs);
    int init() override { return 0; }
    // Connects; null when nothing listens there, the connection is not made in time, or the
    // relay serves another client (then inUseByAnother() is true).
    std::unique_ptr<HidDevice> openFirst(uint16_t vendorId, uint16_t productId) override;
    std::string describe() const override;
    bool inUseByAnother() const override { return mInUse->load(); }
    // Why the last open failed; for the thread that opens.
    const std::string& lastError() const { return mLastError; }

private:
    std::string mHost;
    uint16_t mPort;
    int mTimeoutMs;
    std::string mLastError;
    // Cleared by each open; set by it, or later by the device it opened, on a refusal.
    std::shared_ptr<std::atomic<bool>> mInUse = std::make_shared<std::atomic<bool>>(false);
};

// The device end of the same wire, for servers: reads 64-byte reports from a connected socket
// with a time limit. Returns 64, 0 on timeout, -1 when the peer closed or failed.
class ReportReader {
public:
    explicit ReportReader(int fd) : mFd(fd) {}
    int read(uint8_t* out64, int timeoutMs);
    // The bytes of a report not yet complete.
    std::span<const uint8_t> pending() const { return {mBuf, mFill}; }

private:
    int mFd;
    uint8_t mBuf[64] = {};
    size_t mFill = 0;
};

}  // namespace norvane
