#pragma once
// A relay connection: the amplifier (or a virtual one) served by another process over TCP.
// Wire format: raw reports only. Host to device, each output report as its 64 bytes without
// the report id; device to host, each input report as 64 bytes. The connection closing is a
// device removal. The four device strings are made up here (manufacturer "relay", product
// "HOST:PORT"), so an open succeeds as with a device whose strings read.

#include <string>

#include "device/transport/HidBackend.h"

namespace norvane {

class TcpBackend : public HidBackend {
public:
    TcpBackend(std::string host, uint16_t port);
    int init() override { return 0; }
    // Connects; null when nothing listens there.
    std::unique_ptr<HidDevice> openFirst(uint16_t vendorId, uint16_t productId) override;
    std::string describe() const override;
    const std::string& lastError() const { return mLastError; }

private:
    std::string mHost;
    uint16_t mPort;
    std::string mLastError;
};

// The device end of the same wire, for servers: reads 64-byte reports from a connected socket
// with a time limit. Returns 64, 0 on timeout, -1 when the peer closed or failed.
class ReportReader {
public:
    explicit ReportReader(int fd) : mFd(fd) {}
    int read(uint8_t* out64, int timeoutMs);

private:
    int mFd;
    uint8_t mBuf[64] = {};
    size_t mFill = 0;
};

}  // namespace norvane
