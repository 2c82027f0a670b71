// The fast curve against the literal per-point evaluation of the same designs: within 1e-6 dB
// at every grid point, floors included.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "dsp/ChannelCurve.h"
#include "dsp/CrossoverDesign.h"
#include "dsp/LogGrid.h"
#include "dsp/PeakingFilter.h"
#include "literal_curve.h"

namespace norvane::dsp {
namespace {

// The allowed difference in dB between the two evaluations at each point.
constexpr double kToleranceDb = 1e-6;

// Uniform in [lo, hi) from the raw generator, so the cases are the same with every library.
class Cases {
public:
    explicit Cases(uint32_t seed) : mRng(seed) {}
    double uniform(double lo, double hi) {
        // Divides the 32-bit output by 2^32, so the fraction lies in [0, 1) and hi itself is never
        // returned.
        return lo + (hi - lo) * (static_cast<double>(mRng()) / 4294967296.0);
    }
    int integer(int lo, int hi) {
        // Inclusive of both ends: integer(0, 8) gives 0 through 8.
        return lo + static_cast<int>(mRng() % static_cast<uint32_t>(hi - lo + 1));
    }
    bool chance(double p) { return uniform(0.0, 1.0) < p; }
    int logFreq(double lo, double hi) {
        // Uniform in log frequency, then rounded to whole hertz, so each decade from 20 Hz to 20
        // kHz is equally likely.
        return static_cast<int>(std::lround(std::exp(uniform(std::log(lo), std::log(hi)))));
    }

    // A channel within the ranges the controls and the model allow.
    ChannelCurveInput channel() {
        ChannelCurveInput ch;
        // At least one band, so no call is rejected for an empty equaliser.
        ch.eqSize = integer(1, kMaxCurveBands);
        ch.bypass = chance(0.1);
        // Every slot gets values, including those past eqSize, so both computations must agree on
        // which slots they read.
        for (CurveBand& b : ch.bands) {
            b.freq = logFreq(20, 20000);
            b.eqFactor = uniform(0.5, 9.0);
            // About 15% of bands get exactly 0 dB; the rest are rounded to 0.1 dB between -18 and
            // 12.
            b.eqGain = chance(0.15) ? 0.0 : std::round(uniform(-18.0, 12.0) * 10.0) / 10.0;
            b.enable = !chance(0.1);
        }
        for (CurveFilter* f : {&ch.hp, &ch.lp}) {
            f->fs = logFreq(20, 20000);
            f->type = integer(1, 3);
            // Slope 0 is included, which the curve draws as order 1.
            f->slope = integer(0, 8);
            f->bypass = chance(0.2) ? 1 : 0;
        }
        return ch;
    }

private:
    std::mt19937 mRng;
};

// Output buffers for the literal evaluation. hp and lp receive the separate crossover responses,
// which are not compared here.
struct LiteralCurve {
    std::vector<double> freq, gain, hp, lp;
    explicit LiteralCurve(int count) : freq(count), gain(count), hp(count), lp(count) {}
};

void expectAgreement(const ChannelCurveInput& ch, bool eqBypassed, int count) {
    ChannelCurve fast;
    ASSERT_TRUE(ComputeChannelCurve(ch, eqBypassed, count, fast));
    LiteralCurve lit(count);
    // The literal version writes through raw pointers, so each buffer is sized to count first.
    literal::ComputeChannelCurve(ch, eqBypassed, count, lit.freq.data(), lit.gain.data(),
                                 lit.hp.data(), lit.lp.data());
    for (size_t k = 0; k < static_cast<size_t>(count); ++k) {
        // Grid frequencies must match exactly; only gains are compared within a tolerance.
        ASSERT_EQ(fast.curveFreq[k], lit.freq[k]) << "point " << k;
        ASSERT_NEAR(fast.curveGain[k], lit.gain[k], kToleranceDb)
            << "point " << k << " at " << lit.freq[k] << " Hz";
    }
}

TEST(CurveAgreement, RandomChannels) {
    // A fixed seed, so every run checks the same 150 channels.
    Cases cases(20240611);
    for (int i = 0; i < 150; ++i) {
        const ChannelCurveInput ch = cases.channel();
        SCOPED_TRACE(testing::Message() << "channel " << i);
        // The channel's own bypass is passed as the flag, so about one channel in ten is drawn
        // without its bands.
        expectAgreement(ch, ch.bypass, kCurvePoints);
    }
}

TEST(CurveAgreement, ShortGrid) {
    Cases cases(7);
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        expectAgreement(cases.channel(), false, 64);
    }
}

// The corners of the ranges: lowest and highest cutoffs at the steepest slopes, narrow and
// wide bands at both ends, deep floors.
TEST(CurveAgreement, RangeCorners) {
    struct Row {
        const char* what;
        CurveFilter hp;
        CurveFilter lp;
        std::vector<CurveBand> bands;
    };
    // Filters list cutoff, type, slope and bypass; bands list gain, Q, centre and enable. The last
    // row bypasses both crossovers, so only the extreme bands count.
    const Row rows[] = {
        {"lowest cutoffs", {20, 3, 8, 0}, {20, 1, 8, 0}, {{12.0, 9.0, 20, true}}},
        {"highest cutoffs", {20000, 2, 7, 0}, {20000, 3, 8, 0}, {{-18.0, 9.0, 20000, true}}},
        {"band edges",
         {20, 1, 1, 0},
         {20000, 1, 1, 0},
         {{12.0, 0.5, 20, true}, {-18.0, 0.5, 20000, true}, {12.0, 9.0, 21, true}}},
        {"floors", {10000, 1, 8, 0}, {200, 3, 8, 0}, {{-85.0, 2.0, 1000, true}}},
        {"extreme gains",
         {20, 1, 1, 1},
         {20000, 1, 1, 1},
         {{150.0, 3.0, 2000, true}, {-150.0, 1.0, 200, true}, {90.0, 9.0, 50, true}}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        ChannelCurveInput ch;
        ch.hp = r.hp;
        ch.lp = r.lp;
        for (size_t j = 0; j < r.bands.size(); ++j) ch.bands[j] = r.bands[j];
        ch.eqSize = static_cast<int>(r.bands.size());
        expectAgreement(ch, false, kCurvePoints);
    }
}

// The single-filter responses follow the same formulas on the general evaluator.
TEST(CurveAgreement, SingleFilterResponses) {
    std::vector<double> grid(kCurvePoints);
    BuildLogGrid(kCurveSampleRate, grid);
    // A separate copy, since the literal evaluation writes into its frequency buffer.
    std::vector<double> scratch = grid;
    std::vector<double> ours(grid.size());
    std::vector<double> theirs(grid.size());
    Cases cases(99);
    for (int i = 0; i < 40; ++i) {
        const int fc = cases.logFreq(20, 20000);
        const int order = cases.integer(0, 8);
        const int type = cases.integer(1, 3);
        const bool lowPass = cases.chance(0.5);
        SCOPED_TRACE(testing::Message() << fc << " Hz order " << order << " type " << type
                                        << (lowPass ? " low-pass" : " high-pass"));
        ASSERT_TRUE(CrossoverResponseDb(lowPass ? CrossoverKind::LowPass : CrossoverKind::HighPass,
                                        fc, order, type, grid, ours));
        // The literal takes the low-pass flag as a bool and the sample rate explicitly.
        literal::CrossoverResponseDb(lowPass, 48000.0, fc, order, type, kCurvePoints,
                                     scratch.data(), theirs.data());
        // Single filters are compared to 1e-9 dB, tighter than the whole-curve tolerance.
        for (size_t k = 0; k < grid.size(); ++k) ASSERT_NEAR(ours[k], theirs[k], 1e-9) << k;

        const int f0 = cases.logFreq(20, 20000);
        const double q = cases.uniform(0.5, 9.0);
        const double gain = cases.uniform(-18.0, 12.0);
        ASSERT_TRUE(PeakingResponseDb(kCurveSampleRate, f0, gain, q, grid, ours));
        literal::PeakingResponseDb(48000.0, f0, gain, q, scratch.data(), theirs.data(),
                                   kCurvePoints);
        for (size_t k = 0; k < grid.size(); ++k) ASSERT_NEAR(ours[k], theirs[k], 1e-9) << k;
        ASSERT_EQ(scratch, grid);  // the literal restores the grid it writes phases into
    }
}

}  // namespace
}  // namespace norvane::dsp
