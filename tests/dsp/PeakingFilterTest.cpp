/*
 * Checks DesignPeaking and PeakingResponseDb, the peaking band evaluated in dB at a list of
 * frequencies. The tests cover the gain read at the centre, one known value an octave up, and cuts
 * as mirrors of boosts. They also cover exact flatness at 0 dB, a unity design for a Q or centre
 * that is not positive, the floor on cuts below -80 dB, and rejection of an output shorter than
 * the frequency list.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <vector>

#include "dsp/LogGrid.h"
#include "dsp/PeakingFilter.h"

namespace norvane::dsp {
namespace {

// Evaluates one band at a single frequency; a failed call is recorded and 0 is returned.
double peakingAt(double centreHz, double gainDb, double q, double hz) {
    const std::array<double, 1> f{hz};
    std::array<double, 1> out{};
    EXPECT_TRUE(PeakingResponseDb(kCurveSampleRate, centreHz, gainDb, q, f, out));
    return out[0];
}

struct Band {
    double centreHz;
    double gainDb;
    double q;
};

// Boosts and cuts across the range of the controls.
const Band kBands[] = {
    {1000, 6, 1},   {100, -12, 5.8}, {20, 3, 0.5},       {20000, -18, 9},
    {5000, 0.5, 2}, {63, 12, 9},     {12500, -0.1, 0.7},
};

TEST(PeakingFilter, CentreReadsTheGain) {
    for (const Band& b : kBands) {
        SCOPED_TRACE(testing::Message() << b.centreHz << " Hz " << b.gainDb << " dB Q " << b.q);
        EXPECT_NEAR(peakingAt(b.centreHz, b.gainDb, b.q, b.centreHz), b.gainDb, 1e-9);
    }
}

TEST(PeakingFilter, SixDbQOneAtOneKilohertzReadsAtTwoKilohertz) {
    // One octave above a 6 dB, Q 1 band at 1 kHz reads about 2.81 dB.
    EXPECT_NEAR(peakingAt(1000, 6, 1, 2000), 2.81, 0.005);
}

TEST(PeakingFilter, CutsMirrorBoosts) {
    std::vector<double> grid(kCurvePoints);
    BuildLogGrid(kCurveSampleRate, grid);
    std::vector<double> boost(grid.size());
    std::vector<double> cut(grid.size());
    for (const Band& b : kBands) {
        SCOPED_TRACE(testing::Message() << b.centreHz << " Hz " << b.gainDb << " dB Q " << b.q);
        ASSERT_TRUE(PeakingResponseDb(kCurveSampleRate, b.centreHz, b.gainDb, b.q, grid, boost));
        ASSERT_TRUE(PeakingResponseDb(kCurveSampleRate, b.centreHz, -b.gainDb, b.q, grid, cut));
        // At every grid point the cut's response is the boost's negated, within 1e-9 dB.
        for (size_t k = 0; k < grid.size(); ++k) ASSERT_NEAR(boost[k], -cut[k], 1e-9) << k;
    }
}

TEST(PeakingFilter, ZeroGainIsExactlyFlat) {
    std::vector<double> grid(kCurvePoints);
    BuildLogGrid(kCurveSampleRate, grid);
    // Pre-filled with 1.0 so that an unwritten entry cannot pass for 0.
    std::vector<double> out(grid.size(), 1.0);
    for (const Band& b : kBands) {
        const Biquad design = DesignPeaking(kCurveSampleRate, b.centreHz, 0.0, b.q);
        EXPECT_TRUE(design.isUnity());
        ASSERT_TRUE(PeakingResponseDb(kCurveSampleRate, b.centreHz, 0.0, b.q, grid, out));
        for (size_t k = 0; k < grid.size(); ++k) ASSERT_EQ(out[k], 0.0) << b.centreHz << " " << k;
    }
}

// A design that would divide by zero (Q or centre not positive) is a unity section, where the
// formulas would give NaN at every point.
TEST(PeakingFilter, UndesignableBandIsFlat) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Band bands[] = {{1000, 6, 0}, {1000, 6, -1}, {1000, 6, nan}, {0, 6, 1}, {-50, 6, 1}};
    for (const Band& b : bands) {
        SCOPED_TRACE(testing::Message() << b.centreHz << " Hz Q " << b.q);
        // Each of these inputs must design exactly the default Biquad.
        EXPECT_EQ(DesignPeaking(kCurveSampleRate, b.centreHz, b.gainDb, b.q), Biquad{});
        EXPECT_EQ(peakingAt(b.centreHz, b.gainDb, b.q, 1000), 0.0);
    }
}

TEST(PeakingFilter, DeepCutIsFlooredBelowMinus80Db) {
    // A -90 dB cut reads exactly kFloorDb at its centre, while -79 dB stays above the floor and is
    // kept.
    EXPECT_EQ(peakingAt(1000, -90, 1, 1000), kFloorDb);
    EXPECT_NEAR(peakingAt(1000, -79, 1, 1000), -79.0, 1e-9);
    // Away from the centre the same band is above the floor again.
    EXPECT_GT(peakingAt(1000, -90, 1, 100), -80.0);
}

TEST(PeakingFilter, RejectsShortOutput) {
    const std::array<double, 2> f{100, 200};
    std::array<double, 1> out{7.0};
    EXPECT_FALSE(PeakingResponseDb(kCurveSampleRate, 1000, 6, 1, f, out));
    EXPECT_EQ(out[0], 7.0);
}

}  // namespace
}  // namespace norvane::dsp
