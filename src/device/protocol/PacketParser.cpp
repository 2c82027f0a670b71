/*
 * Rebuilds packets with a byte-at-a-time state machine in which mState is both the phase and the
 * body's write position. States 0 and 1 hunt for AA 55, state 2 takes L and state 3 the class.
 * From state 4 each byte fills mBody[mState - 4] until the state reaches L + 3, whose byte is the
 * checksum.
 */
#include "device/protocol/PacketParser.h"

#include "app/Log.h"
#include "device/protocol/Frame.h"

namespace norvane::proto {

std::span<const uint8_t> PacketParser::body() const {
    const size_t n = mLength >= 1 ? static_cast<size_t>(mLength - 1) : 0;
    // The length is capped at kMaxBody, and an L of 0 gives an empty body.
    return std::span<const uint8_t>(mBody.data(), n < kMaxBody ? n : kMaxBody);
}

bool PacketParser::step(uint8_t b) {
    mLastByte = b;
    switch (mState) {
        case 0:
            if (b == kFrame0) mState = 1;
            return false;
        case 1:
            // Any byte other than 0x55 is skipped while waiting for it.
            if (b == kFrame1) mState = 2;
            return false;
        case 2:
            mLength = b;
            mState = 3;
            return false;
        case 3:
            mType = b;
            mState = 4;
            return false;
        default:
            break;
    }

    DebugLogA("packet_process: temp_index(0x%08x), packet_length(0x%08x), packet_byte(0x%08x)\n",
              mState, mLength, b);
    // For L = 5 the body fills at states 4 .. 7 and the checksum arrives at state 8.
    if (static_cast<int>(mState) == static_cast<int>(mLength) + 3) {
        mState = 0;
        return packet_checksum(mLength, mType, mBody.data()) == b;
    }
    // This test runs after the checksum test, so an L of 61 still completes at state 64; a larger
    // L resets here before mBody[60] could be written.
    if (mState >= 64) {
        mState = 0;
        return false;
    }
    mBody[mState - 4] = b;
    ++mState;
    return false;
}

}  // namespace norvane::proto
