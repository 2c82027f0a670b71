// The channel curve, recomputed on the UI thread at every equalizer edit and drag: the fast
// ComputeChannelCurve against the literal per-point evaluation (literal_curve.h).
//
//   bench_curve --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
//
// Both run on the heaviest realistic channel: 31 enabled bands with non-zero gains and both
// crossovers at 48 dB per octave (four sections each). Before timing, the two results are
// compared; the largest difference is reported as the counter max_diff_db and a difference
// above 1e-6 dB fails the run.

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "band_freqs.h"
#include "dsp/ChannelCurve.h"
#include "literal_curve.h"

namespace {

using norvane::dsp::ChannelCurve;
using norvane::dsp::ChannelCurveInput;
using norvane::dsp::kCurvePoints;

using bench::kBandFreqs;

// 31 enabled bands, gains between -9 and +9 dB (none 0), Q between 0.5 and 9; high-pass
// Bessel at 60 Hz and low-pass Linkwitz-Riley at 12 kHz, both order 8.
ChannelCurveInput heavyChannel() {
    ChannelCurveInput ch;
    ch.eqSize = 31;
    ch.bypass = false;
    for (int j = 0; j < 31; ++j) {
        auto& b = ch.bands[static_cast<size_t>(j)];
        b.freq = kBandFreqs[static_cast<size_t>(j)];
        b.eqGain = (j % 2 == 0 ? 1.0 : -1.0) * (1.5 + 0.25 * (j % 31));
        b.eqFactor = 0.5 + 0.28 * j;
        b.enable = true;
    }
    ch.hp = {60, 3, 8, 0};
    ch.lp = {12000, 2, 8, 0};
    return ch;
}

struct LiteralCurve {
    std::array<double, kCurvePoints> freq{};
    std::array<double, kCurvePoints> gain{};
    std::array<double, kCurvePoints> hp{};
    std::array<double, kCurvePoints> lp{};
};

void computeLiteral(const ChannelCurveInput& ch, LiteralCurve& out) {
    literal::ComputeChannelCurve(ch, ch.bypass, kCurvePoints, out.freq.data(), out.gain.data(),
                                 out.hp.data(), out.lp.data());
}

double maxDifferenceDb(const ChannelCurveInput& ch) {
    ChannelCurve fast;
    norvane::dsp::ComputeChannelCurve(ch, fast);
    LiteralCurve lit;
    computeLiteral(ch, lit);
    double worst = 0.0;
    for (int k = 0; k < kCurvePoints; ++k) {
        const auto i = static_cast<size_t>(k);
        if (fast.curveFreq[i] != lit.freq[i]) return INFINITY;
        worst = std::fmax(worst, std::fabs(fast.curveGain[i] - lit.gain[i]));
    }
    return worst;
}

void checkAgreement(benchmark::State& state, const ChannelCurveInput& ch) {
    const double diff = maxDifferenceDb(ch);
    state.counters["max_diff_db"] = diff;
    if (!(diff <= 1e-6)) state.SkipWithError("fast and literal curves differ by more than 1e-6 dB");
}

void BM_ComputeChannelCurve(benchmark::State& state) {
    const ChannelCurveInput ch = heavyChannel();
    checkAgreement(state, ch);
    ChannelCurve curve;
    for (auto _ : state) {
        benchmark::DoNotOptimize(norvane::dsp::ComputeChannelCurve(ch, curve));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ComputeChannelCurve)->Unit(benchmark::kMicrosecond);

void BM_LiteralChannelCurve(benchmark::State& state) {
    const ChannelCurveInput ch = heavyChannel();
    checkAgreement(state, ch);
    LiteralCurve curve;
    for (auto _ : state) {
        computeLiteral(ch, curve);
        benchmark::DoNotOptimize(curve.gain.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_LiteralChannelCurve)->Unit(benchmark::kMicrosecond);

// The reset state of a channel: every gain 0 and both crossovers off, so the curve is the
// grid and zeros. Shows what the skipping of 0 dB bands saves on the common case.
void BM_ComputeChannelCurveFlat(benchmark::State& state) {
    ChannelCurveInput ch = heavyChannel();
    for (auto& b : ch.bands) b.eqGain = 0.0;
    ch.hp.bypass = 1;
    ch.lp.bypass = 1;
    checkAgreement(state, ch);
    ChannelCurve curve;
    for (auto _ : state) {
        benchmark::DoNotOptimize(norvane::dsp::ComputeChannelCurve(ch, curve));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ComputeChannelCurveFlat)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
