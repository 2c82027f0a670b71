#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "model/EqBand.h"

namespace norvane {
namespace {

const std::vector<int32_t> k31 = {
    20,  25,   31,   40,   50,   63,   80,   100,  125,  160,  200,  250,   315,   400,   500,  630,
    800, 1000, 1250, 1600, 2000, 2500, 3150, 4000, 5000, 6300, 8000, 10000, 12500, 16000, 20000};
const std::vector<int32_t> k21 = {20,  28,   40,   56,   80,   112,  160,  220,   315,   450,  630,
                                  890, 1250, 1800, 2500, 3600, 5000, 7100, 10000, 14000, 20000};
const std::vector<int32_t> k11 = {20, 40, 80, 160, 315, 630, 1250, 2500, 5000, 10000, 20000};

TEST(EqBand, FreshBand) {
    const EqBand b;
    EXPECT_EQ(b, (EqBand{0.0f, 5.8f, 12500, true}));
}

// A row of `count` bands reset to defaults gets the frequencies of the table for its length.
TEST(EqBand, DefaultRowsByLength) {
    const struct {
        int count;
        const std::vector<int32_t>* table;
    } cases[] = {{31, &k31}, {22, &k31}, {21, &k21}, {12, &k21}, {11, &k11}, {5, &k11}, {1, &k11}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        std::array<EqBand, 31> row;
        row.fill(EqBand{-4.0f, 2.0f, 777, false});
        setDefaultBands(row, c.count);
        for (int b = 0; b < 31; ++b) {
            if (b < c.count) {
                EXPECT_EQ(row[b], (EqBand{0.0f, 5.8f, (*c.table)[b], true})) << "band " << b;
            } else {
                EXPECT_EQ(row[b], (EqBand{-4.0f, 2.0f, 777, false})) << "band " << b;
            }
        }
    }
}

TEST(EqBand, DefaultRowStaysInsideItsSpan) {
    // A count larger than the row (or the table) touches neither the bands after the row nor
    // anything past the 31-entry table.
    std::array<EqBand, 40> bands;
    bands.fill(EqBand{-4.0f, 2.0f, 777, false});
    setDefaultBands(std::span(bands).first(10), 31);
    EXPECT_EQ(bands[9].freq, 160);
    EXPECT_EQ(bands[10].freq, 777);
    setDefaultBands(bands, 40);
    EXPECT_EQ(bands[30].freq, 20000);
    EXPECT_EQ(bands[31].freq, 777);
    bands[0].freq = 777;
    setDefaultBands(bands, 0);
    setDefaultBands(bands, -1);
    EXPECT_EQ(bands[0].freq, 777);
}

}  // namespace
}  // namespace norvane
