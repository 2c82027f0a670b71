/*
 * Checks BuildLogGrid and the cached standard grid. It covers the values at chosen indices,
 * strictly rising points, 386 points between 10 Hz and 20.1 kHz, and the per-point terms phi = 2 -
 * 2cos ω and sigma = sin² ω kept beside each frequency. It also covers grids of two, one and zero
 * points.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "dsp/LogGrid.h"

namespace norvane::dsp {
namespace {

TEST(LogGrid, StandardGridPoints) {
    std::vector<double> grid(kCurvePoints);
    BuildLogGrid(kCurveSampleRate, grid);

    struct Row {
        size_t index;
        double hz;
        double tolerance;
    };
    const Row rows[] = {
        {0, 1.0199334657556194, 1e-15}, {116, 10.067, 5e-4}, {501, 20093.9, 0.05},
        {510, 24000.0, 1e-9},           {511, 48000.0, 0.0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.index);
        EXPECT_NEAR(grid[r.index], r.hz, r.tolerance);
    }

    int drawable = 0;
    for (size_t i = 0; i < grid.size(); ++i) {
        if (i > 0) {
            EXPECT_LT(grid[i - 1], grid[i]) << i;
        }
        // Counts the points inside the 10 Hz to 20.1 kHz band.
        if (grid[i] >= 10.0 && grid[i] <= 20100.0) ++drawable;
    }
    EXPECT_EQ(drawable, 386);
}

TEST(LogGrid, CachedGridIsTheBuiltGridWithItsPointTerms) {
    std::vector<double> grid(kCurvePoints);
    BuildLogGrid(kCurveSampleRate, grid);
    const CurveGrid& cached = standardCurveGrid();
    for (size_t k = 0; k < grid.size(); ++k) {
        ASSERT_EQ(cached.freqs[k], grid[k]) << k;
        const double w = kTwoPi * grid[k] / kCurveSampleRate;
        EXPECT_NEAR(cached.phi[k], 2.0 - 2.0 * std::cos(w), 1e-12) << k;
        EXPECT_NEAR(cached.sigma[k], std::sin(w) * std::sin(w), 1e-12) << k;
    }
    // 0 Hz and half the sampling rate, where the evaluation relies on the exact ends.
    EXPECT_EQ(pointTerms(0.0, kCurveSampleRate).phi, 0.0);
    EXPECT_EQ(pointTerms(24000.0, kCurveSampleRate).phi, 4.0);
}

TEST(LogGrid, ShortGrids) {
    std::array<double, 2> two{};
    BuildLogGrid(48000.0, two);
    // With two points, the first is half the sampling rate and the last is the rate itself.
    EXPECT_NEAR(two[0], 24000.0, 1e-9);
    EXPECT_EQ(two[1], 48000.0);

    std::array<double, 1> one{};
    BuildLogGrid(48000.0, one);
    EXPECT_EQ(one[0], 48000.0);

    BuildLogGrid(48000.0, {});  // nothing to write, nothing written
}

}  // namespace
}  // namespace norvane::dsp
