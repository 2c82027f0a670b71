#pragma once
// The response curve of one output channel: its equalizer bands and its high-pass and
// low-pass crossover filters, summed in dB on the logarithmic grid.

#include <array>

#include "dsp/CurveConstants.h"

namespace norvane::dsp {

// One equalizer band as the curve needs it.
struct CurveBand {
    double eqGain = 0.0;    // dB
    double eqFactor = 5.8;  // Q, must be positive
    int freq = 12500;       // centre, Hz
    bool enable = true;     // a disabled band counts as 0 dB
};

// One crossover filter as stored: cutoff, type (1 Butterworth, 2 Linkwitz-Riley, 3 Bessel),
// slope (the filter order, 6 dB per octave each) and bypass (1 = off). The curve decides on
// bypass alone: a slope of 0 with bypass 0 draws as order 1.
struct CurveFilter {
    int fs = 20;
    int type = 1;
    int slope = 0;
    int bypass = 1;
};

// Everything the curve of one output channel depends on. Plain data, filled from the tuning
// model by its owner.
struct ChannelCurveInput {
    std::array<CurveBand, kMaxCurveBands> bands{};
    int eqSize = 0;       // bands in use; held within 0..kMaxCurveBands when read
    bool bypass = false;  // the channel's equalizer is bypassed: every band counts as 0 dB
    CurveFilter hp{20, 1, 0, 1};
    CurveFilter lp{20000, 1, 0, 1};
};

// One channel's curve: grid frequencies in Hz and the gain in dB at each.
struct ChannelCurve {
    std::array<double, kCurvePoints> curveFreq{};
    std::array<double, kCurvePoints> curveGain{};
};

// Computes the channel's curve on the grid BuildLogGrid(kCurveSampleRate, count):
// curveFreq[k] = grid[k] and curveGain[k] = high-pass + low-pass + Σ bands, each in dB, for
// k < count (entries from count on are left as they are).
//  - A crossover filter whose bypass is 1 adds 0 dB; otherwise it is designed with its fs,
//    slope as order and type (DesignCrossover) and each of its sections adds its response.
//  - Bands 0..eqSize-1 in order, each a peaking filter at kCurveSampleRate (DesignPeaking) with
//    gain 0 when eqBypassed or when the band is disabled, else its eqGain. A band of gain 0
//    adds exactly 0 dB.
//  - Each section and each band is floored on its own: kFloorDb (-400 dB) where it is at or
//    below -80 dB.
// eqBypassed is normally channel.bypass (see the overload below).
//
// Returns false and leaves `curve` unchanged when the channel has no bands (eqSize <= 0) or
// count is outside 2..kCurvePoints. Pure; safe to call from any thread.
bool ComputeChannelCurve(const ChannelCurveInput& channel, bool eqBypassed, int count,
                         ChannelCurve& curve);

// The usual call: the channel's own bypass flag and kCurvePoints points.
inline bool ComputeChannelCurve(const ChannelCurveInput& channel, ChannelCurve& curve) {
    return ComputeChannelCurve(channel, channel.bypass, kCurvePoints, curve);
}

}  // namespace norvane::dsp
