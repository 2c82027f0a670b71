#pragma once
// The receive parser: rebuilds device-to-host packets from the stream of input-report bytes.
// Its state survives between reports, so a packet may span reports and a report may hold
// several packets. Not thread-safe: the owner keeps one thread at a time feeding it.

#include <array>
#include <cstdint>
#include <span>

#include "device/protocol/Protocol.h"

namespace norvane::proto {

class PacketParser {
public:
    // Runs one parser step on byte `b`. Returns true when `b` completed a packet whose
    // checksum matched; the packet is then available from length(), type() and body() until
    // the next step. A packet with a bad checksum, or whose checksum would fall beyond the
    // parser's buffer (L above 61), is dropped without a trace.
    bool step(uint8_t b);

    uint8_t length() const { return mLength; }
    uint8_t type() const { return mType; }
    // The body of the last completed packet: L - 1 bytes (subcommand, op, data). May be
    // shorter than 2 bytes for a malformed but well-checksummed packet (L of 1 or 2).
    std::span<const uint8_t> body() const;

    uint8_t state() const { return mState; }
    uint8_t lastByte() const { return mLastByte; }

private:
    uint8_t mLastByte = 0;
    uint8_t mState = 0;
    uint8_t mLength = 0;
    uint8_t mType = 0;
    std::array<uint8_t, kMaxBody> mBody{};
};

}  // namespace norvane::proto
