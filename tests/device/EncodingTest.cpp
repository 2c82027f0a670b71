/*
 * Checks the byte-level encoders on their own. A Q or an equalizer gain is split into a whole part
 * and a tenth digit, and a delay into whole milliseconds and microseconds. A number is truncated
 * toward zero into a signed byte. guardedTrunc's small tolerance keeps float representation error
 * from costing a digit.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "device/protocol/Encoding.h"

namespace norvane::proto {
namespace {

// encodeQ splits a Q into its whole part and its tenth digit.
TEST(Encoding, WholeAndDigitValuesKeepTheirDecimal) {
    struct Case {
        float value;
        int whole, digit;
    };
    // Q: floats like 2.3 lie just below their decimal; the digit must still be 3.
    for (const Case& c :
         std::initializer_list<Case>{{2.5f, 2, 5},
                                     {2.3f, 2, 3},
                                     {5.8f, 5, 8},
                                     {0.5f, 0, 5},
                                     {9.0f, 9, 0},
                                     {0.7f, 0, 7},
                                     {4.1f, 4, 1},
                                     {30.0f, 30, 4}}) {  // 300 mod 256 = 44 -> digit 4
        SCOPED_TRACE(c.value);
        const WholeDigit q = encodeQ(c.value);
        EXPECT_EQ(q.whole, c.whole);
        EXPECT_EQ(q.digit, c.digit);
    }
    // encodeEqGain adds 18 before splitting. So -3.5 dB becomes 14.5 (whole 14, digit 5), -0.1 dB
    // becomes 17.9, -18 dB is 0.0 and +12 dB is 30.0.
    for (const Case& c : std::initializer_list<Case>{{-3.5f, 14, 5},
                                                     {-7.9f, 10, 1},
                                                     {-18.0f, 0, 0},
                                                     {0.0f, 18, 0},
                                                     {12.0f, 30, 0},
                                                     {-0.1f, 17, 9},
                                                     {6.3f, 24, 3}}) {
        SCOPED_TRACE(c.value);
        const WholeDigit g = encodeEqGain(c.value);
        EXPECT_EQ(g.whole, c.whole);
        EXPECT_EQ(g.digit, c.digit);
    }
}

// The whole milliseconds go in one byte and the remaining microseconds in two bytes, high first.
// So 2.5 ms is 2 ms plus 500 = 0x01F4 µs, and 14.999 ms is 14 plus 999 = 0x03E7.
TEST(Encoding, DelaysSplitIntoMillisecondsAndMicroseconds) {
    struct Case {
        float ms;
        uint8_t b0, b1, b2;
    };
    for (const Case& c : std::initializer_list<Case>{{2.5f, 0x02, 0x01, 0xF4},
                                                     {15.0f, 0x0F, 0x00, 0x00},
                                                     {0.001f, 0x00, 0x00, 0x01},
                                                     {4.029f, 0x04, 0x00, 29},
                                                     {0.0f, 0, 0, 0},
                                                     {14.999f, 14, 0x03, 0xE7}}) {
        SCOPED_TRACE(c.ms);
        const DelayBytes d = encodeDelay(c.ms);
        EXPECT_EQ(d.ms, c.b0);
        EXPECT_EQ(d.usHigh, c.b1);
        EXPECT_EQ(d.usLow, c.b2);
    }
}

// Values are truncated toward zero and stored as a two's-complement byte, so -3.2 becomes -3 =
// 0xFD.
TEST(Encoding, SignedBytesTruncateTowardZero) {
    EXPECT_EQ(encodeSignedByte(20.7), 0x14);
    EXPECT_EQ(encodeSignedByte(-3.2), 0xFD);
    EXPECT_EQ(encodeSignedByte(0.0), 0x00);
    EXPECT_EQ(encodeSignedByte(20.0f), 20);
    EXPECT_EQ(encodeSignedByte(66.0), 66);
    // Nothing undefined for values no byte holds.
    EXPECT_EQ(encodeSignedByte(std::numeric_limits<double>::quiet_NaN()), 0);
    // Infinity encodes like the largest double, so out-of-range values saturate the same way.
    EXPECT_EQ(encodeSignedByte(std::numeric_limits<double>::infinity()),
              encodeSignedByte(std::numeric_limits<double>::max()));
}

// guardedTrunc(x, scale) truncates x times scale but forgives a tiny error. 2.3f lies just below
// 2.3, giving 22.99999…, which still counts as 23. 2.2999 gives 22.999 and stays 22.
TEST(Encoding, GuardOnlyForgivesRepresentationError) {
    EXPECT_EQ(guardedTrunc(2.29, 10), 22);
    EXPECT_EQ(guardedTrunc(2.2999, 10), 22);
    EXPECT_EQ(guardedTrunc(2.3f, 10), 23);
    EXPECT_EQ(guardedTrunc(-2.3f, 10), -23);
    EXPECT_EQ(guardedTrunc(-20.7, 1), -20);
}

}  // namespace
}  // namespace norvane::proto
