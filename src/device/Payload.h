#pragma once
// Lays out a command payload. `block` is the size of the builder's payload block; a payload
// that grows past it, or past what a report can carry, is refused by fits().

#include <algorithm>
#include <cstdint>
#include <vector>

#include "device/protocol/Protocol.h"

namespace norvane {

class Payload {
public:
    explicit Payload(size_t block = 40) : mLimit(std::min(block, proto::kMaxPayload)) {
        mBytes.reserve(mLimit);
    }
    Payload& u8(unsigned v) {
        mBytes.push_back(static_cast<uint8_t>(v & 0xFF));
        return *this;
    }
    // 16-bit values travel high byte first.
    Payload& u16(unsigned v) { return u8(v >> 8).u8(v); }
    // 32-bit memory addresses and data travel low byte first.
    Payload& u32le(uint32_t v) { return u8(v).u8(v >> 8).u8(v >> 16).u8(v >> 24); }
    // Range header: scene, source, first channel, last channel.
    Payload& range(uint8_t scene, uint8_t source, uint8_t first, uint8_t last) {
        return u8(scene).u8(source).u8(first).u8(last);
    }
    bool fits() const { return mBytes.size() <= mLimit; }
    std::vector<uint8_t>& bytes() { return mBytes; }

private:
    size_t mLimit;
    std::vector<uint8_t> mBytes;
};

// Number of value groups a range command carries: none when last < first.
inline int rangeCount(uint8_t first, uint8_t last) {
    return last < first ? 0 : last - first + 1;
}

}  // namespace norvane
