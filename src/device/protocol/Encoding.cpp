/*
 * Turns doubles into the payload byte encodings. Every encoder goes through guardedTrunc, which
 * scales the value, saturates it at ±9e15 and truncates it toward zero.
 */
#include "device/protocol/Encoding.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace norvane::proto {

int64_t guardedTrunc(double value, double scale) {
    if (std::isnan(value) || std::isnan(scale)) return 0;
    const double scaled = value * scale;
    constexpr double kLimit = 9.0e15;  // well inside int64 and exact in double
    if (scaled >= kLimit) return static_cast<int64_t>(kLimit);
    if (scaled <= -kLimit) return -static_cast<int64_t>(kLimit);
    const double mag = std::fabs(scaled);
    // Two ulps of a float at this magnitude: the error a float argument can carry.
    const double tolerance = mag * std::ldexp(1.0, -22) + 1e-12;
    double whole = std::trunc(mag);
    // 2.3f * 10 is 22.9999995; whole 22, and 23 - mag ≈ 4.8e-7 is within the tolerance ≈ 5.5e-6,
    // so the result is 23.
    if (whole + 1.0 - mag <= tolerance) whole += 1.0;
    const auto result = static_cast<int64_t>(whole);
    return scaled < 0 ? -result : result;
}

WholeDigit encodeQ(double q) {
    const int64_t tenths = guardedTrunc(q, 10.0);
    // q = 2.3 gives 23 tenths, sent as {2, 3}.
    return {static_cast<uint8_t>(tenths / 10), static_cast<uint8_t>((tenths % 256) % 10)};
}

WholeDigit encodeEqGain(double gainDb) {
    const int64_t tenths = guardedTrunc(gainDb + 18.0, 10.0);
    return {static_cast<uint8_t>(tenths / 10), static_cast<uint8_t>(tenths % 10)};
}

DelayBytes encodeDelay(double ms) {
    const int64_t us = guardedTrunc(ms, 1000.0);
    // 2.5 ms gives 2500 µs, sent as {2, 0x01, 0xF4}.
    const auto rem = static_cast<uint32_t>(us % 1000);
    return {static_cast<uint8_t>(us / 1000), hi8(rem), lo8(rem)};
}

uint8_t encodeSignedByte(double value) {
    // The cast through int8_t gives two's complement: -3 is sent as 0xFD.
    const int64_t whole = std::clamp<int64_t>(guardedTrunc(value, 1.0), -128, 127);
    return static_cast<uint8_t>(static_cast<int8_t>(whole));
}

}  // namespace norvane::proto
