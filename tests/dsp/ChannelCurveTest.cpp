/*
 * Checks ComputeChannelCurve, which sums a channel's high-pass, low-pass and peaking bands into
 * one dB curve on a logarithmic frequency grid. Each test fills the output with a sentinel first,
 * so a rejected call or a skipped entry still shows that value afterwards. Results are compared
 * with the separate crossover and peaking responses evaluated on the same grid, or with the curve
 * of a second input that should draw identically. Together these pin down the bypass rules, the
 * band and point limits, the per-section floors and very large gains.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "dsp/ChannelCurve.h"
#include "dsp/CrossoverDesign.h"
#include "dsp/LogGrid.h"
#include "dsp/PeakingFilter.h"

namespace norvane::dsp {
namespace {

// Any entry still equal to this after a call was never written by ComputeChannelCurve.
constexpr double kSentinel = 1234.5;

// Five active bands, a Linkwitz-Riley high-pass and a Bessel low-pass.
ChannelCurveInput sampleChannel() {
    // Bands are given as gain dB, Q, centre Hz and enable, in that field order.
    ChannelCurveInput ch;
    const CurveBand bands[] = {
        {3.0, 1.0, 60, true},    {-6.0, 4.0, 250, true},  {2.5, 0.7, 1000, true},
        {-4.0, 9.0, 4000, true}, {6.0, 2.0, 12500, true},
    };
    for (size_t j = 0; j < std::size(bands); ++j) ch.bands[j] = bands[j];
    // Only the first eqSize slots are read, so the five set here make up the whole equaliser.
    ch.eqSize = static_cast<int>(std::size(bands));
    // Crossover fields are cutoff Hz, type, slope and bypass; bypass 0 keeps the filter active.
    ch.hp = {80, kLinkwitzRileyType, 4, 0};
    ch.lp = {16000, kBesselType, 3, 0};
    return ch;
}

ChannelCurve sentinelCurve() {
    ChannelCurve c;
    c.curveFreq.fill(kSentinel);
    c.curveGain.fill(kSentinel);
    return c;
}

// Runs the two-argument form, which takes the bypass from the input itself. A false return is
// recorded as a failure, but the sentinel-filled curve is still returned.
ChannelCurve computed(const ChannelCurveInput& ch) {
    ChannelCurve c = sentinelCurve();
    EXPECT_TRUE(ComputeChannelCurve(ch, c));
    return c;
}

// Adds one band after the others.
ChannelCurveInput withExtraBand(ChannelCurveInput ch, CurveBand band) {
    // Writes the slot at index eqSize, so the input must have at least one unused slot.
    ch.bands[static_cast<size_t>(ch.eqSize)] = band;
    ch.eqSize += 1;
    return ch;
}

TEST(ChannelCurve, IsTheSumOfItsFiltersOnTheGrid) {
    const ChannelCurveInput ch = sampleChannel();
    const ChannelCurve curve = computed(ch);

    std::vector<double> grid(kCurvePoints);
    BuildLogGrid(kCurveSampleRate, grid);
    std::vector<double> sum(grid.size());
    std::vector<double> part(grid.size());
    ASSERT_TRUE(
        CrossoverResponseDb(CrossoverKind::HighPass, ch.hp.fs, ch.hp.slope, ch.hp.type, grid, sum));
    ASSERT_TRUE(
        CrossoverResponseDb(CrossoverKind::LowPass, ch.lp.fs, ch.lp.slope, ch.lp.type, grid, part));
    // Cascaded filters multiply in magnitude, so their dB responses add point by point.
    for (size_t k = 0; k < grid.size(); ++k) sum[k] += part[k];
    for (int j = 0; j < ch.eqSize; ++j) {
        const CurveBand& b = ch.bands[static_cast<size_t>(j)];
        ASSERT_TRUE(PeakingResponseDb(kCurveSampleRate, b.freq, b.eqGain, b.eqFactor, grid, part));
        for (size_t k = 0; k < grid.size(); ++k) sum[k] += part[k];
    }
    for (size_t k = 0; k < grid.size(); ++k) {
        // The frequencies must be the standard grid bit for bit, while the gains are allowed 1e-6
        // dB.
        ASSERT_EQ(curve.curveFreq[k], grid[k]) << k;
        ASSERT_NEAR(curve.curveGain[k], sum[k], 1e-6) << k;
    }
}

// Bands that must add exactly nothing: the curve is bit for bit the one without them.
TEST(ChannelCurve, SilentBandsAddExactlyZero) {
    const ChannelCurveInput base = sampleChannel();
    const ChannelCurve expected = computed(base);
    struct Row {
        const char* what;
        CurveBand band;
    };
    // Each row is a band the computation must treat as adding nothing: zero or negative-zero gain,
    // the enable flag off, a Q of 0, or a centre at 0 Hz.
    const Row rows[] = {
        {"gain 0", {0.0, 5.8, 1000, true}},    {"negative zero gain", {-0.0, 2.0, 300, true}},
        {"disabled", {9.0, 1.0, 2000, false}}, {"Q 0", {6.0, 0.0, 2000, true}},
        {"centre 0 Hz", {6.0, 1.0, 0, true}},
    };
    for (const Row& r : rows) {
        const ChannelCurve got = computed(withExtraBand(base, r.band));
        // The arrays are compared for exact equality, so even a rounding-level change from the
        // extra band fails the row.
        EXPECT_EQ(got.curveGain, expected.curveGain) << r.what;
    }
}

TEST(ChannelCurve, BypassedChannelShowsOnlyItsCrossovers) {
    ChannelCurveInput flat = sampleChannel();
    // Zeroing every gain, unused slots included, leaves only the two crossovers in the reference
    // curve.
    for (CurveBand& b : flat.bands) b.eqGain = 0.0;
    const ChannelCurve expected = computed(flat);

    ChannelCurveInput bypassed = sampleChannel();
    bypassed.bypass = true;
    EXPECT_EQ(computed(bypassed).curveGain, expected.curveGain);

    // The flag argument decides, as the controller passes the channel's own flag.
    ChannelCurve viaFlag = sentinelCurve();
    // In the four-argument form the second argument is the bypass flag; here it is true while the
    // input's own bypass is false.
    ASSERT_TRUE(ComputeChannelCurve(sampleChannel(), true, kCurvePoints, viaFlag));
    EXPECT_EQ(viaFlag.curveGain, expected.curveGain);
    ChannelCurve notBypassed = sentinelCurve();
    // The reverse case: the input says bypassed and the argument says not, and the full curve with
    // bands is drawn.
    ASSERT_TRUE(ComputeChannelCurve(bypassed, false, kCurvePoints, notBypassed));
    EXPECT_EQ(notBypassed.curveGain, computed(sampleChannel()).curveGain);
}

TEST(ChannelCurve, CrossoverDecidesOnBypassAlone) {
    ChannelCurveInput off = sampleChannel();
    off.hp.bypass = 1;
    off.lp.bypass = 1;
    ChannelCurveInput offWithSlopes = off;
    // With bypass 1 the slope no longer matters, whether it is 8 or 0.
    offWithSlopes.hp.slope = 8;
    offWithSlopes.lp.slope = 0;
    EXPECT_EQ(computed(offWithSlopes).curveGain, computed(off).curveGain);

    // Slope 0 with bypass 0 (a profile file can hold it) draws as order 1.
    ChannelCurveInput slopeZero = sampleChannel();
    slopeZero.hp = {500, kButterworthType, 0, 0};
    ChannelCurveInput orderOne = slopeZero;
    orderOne.hp.slope = 1;
    EXPECT_EQ(computed(slopeZero).curveGain, computed(orderOne).curveGain);
    // Slope 0 is still drawn, unlike bypass 1, so this curve differs from the one with both
    // crossovers off.
    EXPECT_NE(computed(slopeZero).curveGain, computed(off).curveGain);

    // Only 1 means off.
    ChannelCurveInput bypassTwo = sampleChannel();
    // A bypass value of 2 keeps the crossover active, giving the same curve as bypass 0.
    bypassTwo.hp.bypass = 2;
    EXPECT_EQ(computed(bypassTwo).curveGain, computed(sampleChannel()).curveGain);
}

TEST(ChannelCurve, ChannelWithoutBandsIsLeftUnchanged) {
    // Zero and negative band counts are rejected before anything is written, frequencies included.
    for (int eqSize : {0, -1, -100}) {
        ChannelCurveInput ch = sampleChannel();
        ch.eqSize = eqSize;
        ChannelCurve curve = sentinelCurve();
        EXPECT_FALSE(ComputeChannelCurve(ch, curve)) << eqSize;
        for (size_t k = 0; k < curve.curveGain.size(); ++k) {
            ASSERT_EQ(curve.curveFreq[k], kSentinel);
            ASSERT_EQ(curve.curveGain[k], kSentinel);
        }
    }
}

TEST(ChannelCurve, BandCountHeldToTheBandRow) {
    ChannelCurveInput full = sampleChannel();
    for (size_t j = 0; j < full.bands.size(); ++j) {
        // Fills every slot, unused ones included, at centres 20, 620, 1220 Hz and so on. Gains run
        // +1.5 dB, then -1.0 dB twice, repeating, so any band read beyond the limit would change
        // the curve.
        full.bands[j] = {(j % 3 == 0) ? 1.5 : -1.0, 2.0, static_cast<int>(20 + 600 * j), true};
    }
    full.eqSize = kMaxCurveBands;
    ChannelCurveInput oversized = full;
    // An eqSize of 1000 must give the same curve as kMaxCurveBands, so only that many bands are
    // read.
    oversized.eqSize = 1000;
    EXPECT_EQ(computed(oversized).curveGain, computed(full).curveGain);
}

TEST(ChannelCurve, PointCount) {
    const ChannelCurveInput ch = sampleChannel();
    // Counts of -1, 0, 1 and one more than kCurvePoints are all rejected with the output
    // untouched.
    for (int count : {-1, 0, 1, kCurvePoints + 1}) {
        ChannelCurve curve = sentinelCurve();
        EXPECT_FALSE(ComputeChannelCurve(ch, false, count, curve)) << count;
        EXPECT_EQ(curve.curveGain[0], kSentinel) << count;
    }

    // A shorter grid is its own logarithmic grid; the entries past it are left alone.
    constexpr int kShort = 64;
    ChannelCurve curve = sentinelCurve();
    ASSERT_TRUE(ComputeChannelCurve(ch, false, kShort, curve));
    std::array<double, kShort> grid{};
    // The reference is BuildLogGrid over exactly 64 entries, not the first 64 points of the
    // standard grid.
    BuildLogGrid(kCurveSampleRate, grid);
    for (size_t k = 0; k < grid.size(); ++k) EXPECT_EQ(curve.curveFreq[k], grid[k]) << k;
    EXPECT_EQ(curve.curveFreq[kShort], kSentinel);
    EXPECT_EQ(curve.curveGain[kShort], kSentinel);
}

TEST(ChannelCurve, FloorsEachSectionOnItsOwn) {
    ChannelCurveInput ch;
    ch.eqSize = 1;
    ch.bands[0] = {-90.0, 1.0, 1000, true};
    // An eighth-order Butterworth high-pass at 20 kHz designs as four second-order sections.
    ch.hp = {20000, kButterworthType, 8, 0};
    const ChannelCurve curve = computed(ch);
    size_t k1k = 0;
    while (curve.curveFreq[k1k] < 1000.0) ++k1k;
    // At 1 Hz the four high-pass sections are each floored and the band is near 0 dB; near
    // 1 kHz the band is floored and the high-pass is far down but above the floor.
    const std::array<double, 2> f{curve.curveFreq[0], curve.curveFreq[k1k]};
    std::array<double, 2> hp{};
    std::array<double, 2> band{};
    ASSERT_TRUE(CrossoverResponseDb(CrossoverKind::HighPass, 20000, 8, 1, f, hp));
    ASSERT_TRUE(PeakingResponseDb(kCurveSampleRate, 1000, -90.0, 1.0, f, band));
    // Each of the four sections is clamped to kFloorDb separately, so the total is four times the
    // floor rather than the floor once.
    EXPECT_EQ(hp[0], 4 * kFloorDb);
    EXPECT_GT(hp[1], kFloorDb);
    EXPECT_EQ(band[1], kFloorDb);
    // The curve adds these per-section values, so no single floor may be applied to the whole sum.
    EXPECT_NEAR(curve.curveGain[0], hp[0] + band[0], 1e-9);
    EXPECT_NEAR(curve.curveGain[k1k], hp[1] + band[1], 1e-9);
}

// Gains far beyond the controls' range take the cascade's per-section path.
TEST(ChannelCurve, ExtremeGainsMatchTheirOwnResponse) {
    // Each gain, paired with an ordinary 6 dB band at 200 Hz, must match the sum of the two bands'
    // own responses.
    for (double gain : {150.0, -150.0, 120.0}) {
        ChannelCurveInput ch;
        ch.eqSize = 2;
        ch.bands[0] = {gain, 3.0, 2000, true};
        ch.bands[1] = {6.0, 1.0, 200, true};
        const ChannelCurve curve = computed(ch);
        std::vector<double> expected(kCurvePoints);
        std::vector<double> part(kCurvePoints);
        ASSERT_TRUE(
            PeakingResponseDb(kCurveSampleRate, 2000, gain, 3.0, curve.curveFreq, expected));
        ASSERT_TRUE(PeakingResponseDb(kCurveSampleRate, 200, 6.0, 1.0, curve.curveFreq, part));
        for (size_t k = 0; k < expected.size(); ++k) {
            ASSERT_NEAR(curve.curveGain[k], expected[k] + part[k], 1e-6) << gain << " at " << k;
        }
    }
}

// 31 loud bands multiply to far beyond the range of a double (10^372, 10^-245, 10^3100); the
// running product is folded into dB on the way, and sections too loud to multiply at all are
// summed in dB.
TEST(ChannelCurve, ManyLoudBandsNeitherOverflowNorUnderflow) {
    for (double gain : {120.0, -79.0, 1000.0}) {
        ChannelCurveInput ch;
        // Every one of the kMaxCurveBands slots holds the same band, at 1 kHz with Q 1.
        ch.eqSize = kMaxCurveBands;
        for (CurveBand& b : ch.bands) b = {gain, 1.0, 1000, true};
        const ChannelCurve curve = computed(ch);
        std::vector<double> one(kCurvePoints);
        ASSERT_TRUE(PeakingResponseDb(kCurveSampleRate, 1000, gain, 1.0, curve.curveFreq, one));
        for (size_t k = 0; k < one.size(); ++k) {
            // Identical bands add in dB, so the curve is the one-band response times the band
            // count. Near the centre, where one -79 dB band reads about -79 dB, the curve reads
            // about 31 × -79 ≈ -2449 dB.
            ASSERT_NEAR(curve.curveGain[k], kMaxCurveBands * one[k], 1e-6) << gain << " at " << k;
        }
    }
}

}  // namespace
}  // namespace norvane::dsp
