#pragma once
// Value encodings of the command payloads. Fractional values travel as a whole part plus a
// decimal digit (or a millisecond part plus microseconds); gains and trims as truncated
// two's-complement bytes.
//
// Every truncation here first takes out the binary representation error of a float that is
// meant as a decimal: 2.3f is 2.2999999523..., and truncating 2.3f * 10 would send the digit
// 2 instead of 3. A scaled value that lies within two float ulps below a whole number is
// taken as that whole number. NaN encodes as 0 and values beyond the int range saturate, so
// no conversion is ever undefined.
//
// These are the bare encodings. The command codec (Commands.h) saturates every value at its
// field's range (Fields.h) before it is encoded, so nothing the tool sends wraps.

#include <cstdint>

namespace norvane::proto {

// trunc(value * scale) toward zero, with the representation guard described above.
int64_t guardedTrunc(double value, double scale);

struct WholeDigit {
    uint8_t whole;
    uint8_t digit;
};

// Q of an equalizer band: whole part, then (floor(Q * 10) mod 256) mod 10.
WholeDigit encodeQ(double q);
// Equalizer gain: (gain + 18) whole, then its tenths digit. -3.5 dB -> 14, 5.
WholeDigit encodeEqGain(double gainDb);

struct DelayBytes {
    uint8_t ms;
    uint8_t usHigh;
    uint8_t usLow;
};
// Delay in milliseconds: whole ms, then the microsecond remainder 0..999 high byte first.
DelayBytes encodeDelay(double ms);

// Main volume and trims: the value truncated toward zero as a two's-complement byte; values
// beyond -128 .. 127 saturate there (the codec saturates at each field's own range first).
uint8_t encodeSignedByte(double value);

inline uint8_t hi8(uint32_t v) {
    return static_cast<uint8_t>((v >> 8) & 0xFF);
}
inline uint8_t lo8(uint32_t v) {
    return static_cast<uint8_t>(v & 0xFF);
}

}  // namespace norvane::proto
