#pragma once
// The one byte writer and the one byte reader of the protocol, and its checksum. 16-bit values
// travel high byte first; the 32-bit memory addresses and words low byte first.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace norvane::proto {

// The checksum of the protocol: the two's-complement negative, modulo 256, of the sum of
// `bytes` (from the length byte to the last data byte of a frame).
inline uint8_t checksum(std::span<const uint8_t> bytes) {
    uint32_t sum = 0;
    for (uint8_t b : bytes) sum += b;
    return static_cast<uint8_t>(0u - sum);
}

// Appends bytes to a payload. Never fails: whether the result fits where it goes is the
// caller's question (size()).
class ByteWriter {
public:
    void u8(uint8_t v) { mBytes.push_back(v); }
    void u16(uint16_t v) {
        u8(static_cast<uint8_t>(v >> 8));
        u8(static_cast<uint8_t>(v));
    }
    void u32le(uint32_t v) {
        for (int i = 0; i < 4; ++i) u8(static_cast<uint8_t>(v >> (8 * i)));
    }
    size_t size() const { return mBytes.size(); }
    std::vector<uint8_t>& bytes() { return mBytes; }

private:
    std::vector<uint8_t> mBytes;
};

// Reads bytes of outside input. Reading past the end gives 0 and marks the reader short, so a
// layout can be read to its end and judged once.
class ByteReader {
public:
    explicit ByteReader(std::span<const uint8_t> bytes) : mBytes(bytes) {}
    uint8_t u8() {
        if (mPos < mBytes.size()) return mBytes[mPos++];
        mShort = true;
        return 0;
    }
    int8_t s8() { return static_cast<int8_t>(u8()); }
    uint16_t u16() {
        const uint8_t hi = u8();
        return static_cast<uint16_t>(hi << 8 | u8());
    }
    uint32_t u32le() {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(u8()) << (8 * i);
        return v;
    }
    size_t remaining() const { return mPos < mBytes.size() ? mBytes.size() - mPos : 0; }
    size_t position() const { return mPos; }
    // Goes back to `pos` (a position read before) and forgets a short read after it.
    void rewind(size_t pos, bool wasShort) {
        mPos = pos;
        mShort = wasShort;
    }
    bool isShort() const { return mShort; }

private:
    std::span<const uint8_t> mBytes;
    size_t mPos = 0;
    bool mShort = false;
};

}  // namespace norvane::proto
