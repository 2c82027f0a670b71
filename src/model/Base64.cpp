/*
 * Converts bytes to and from Base64 text. Encoding packs each 3-byte group into 24 bits and writes
 * four 6-bit characters. Decoding shifts 6 bits per character into an accumulator and emits a byte
 * whenever 8 bits are pending.
 */
#include "model/Base64.h"

namespace norvane {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The 6-bit value of `c`, or -1 for a character outside the alphabet.
int sextet(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

}  // namespace

std::string base64Encode(std::span<const uint8_t> bytes) {
    std::string text;
    text.reserve((bytes.size() + 2) / 3 * 4);
    for (size_t i = 0; i < bytes.size(); i += 3) {
        const size_t n = bytes.size() - i < 3 ? bytes.size() - i : 3;
        uint32_t group = static_cast<uint32_t>(bytes[i]) << 16;
        if (n > 1) group |= static_cast<uint32_t>(bytes[i + 1]) << 8;
        if (n > 2) group |= bytes[i + 2];
        text += kAlphabet[(group >> 18) & 0x3F];
        text += kAlphabet[(group >> 12) & 0x3F];
        // A short last group is padded with '=': the single byte 0x4D gives sextets 19 and 16, so
        // "TQ==".
        text += n > 1 ? kAlphabet[(group >> 6) & 0x3F] : '=';
        text += n > 2 ? kAlphabet[group & 0x3F] : '=';
    }
    return text;
}

size_t base64Decode(std::string_view text, std::span<uint8_t> out) {
    size_t written = 0;
    uint32_t acc = 0;
    int bits = 0;
    for (char c : text) {
        const int v = sextet(c);
        if (v < 0) break;
        // The 24-bit mask keeps the shift from overflowing. For "TQ", after Q the accumulator
        // holds 1232 with 12 bits pending, so 1232 >> 4 = 0x4D goes out and 4 bits remain.
        acc = (acc << 6 | static_cast<uint32_t>(v)) & 0xFFFFFF;
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            if (written == out.size()) break;
            out[written++] = static_cast<uint8_t>(acc >> bits);
        }
    }
    return written;
}

}  // namespace norvane
