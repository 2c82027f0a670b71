#pragma once
// The parametric equalizer band: a peaking filter.

#include <span>

#include "dsp/Biquad.h"

namespace norvane::dsp {

// Designs a peaking band at `centreHz` with `gainDb` and quality `q` for `sampleRate`:
//   A = 10^(G/20), w0 = 2π·f0/fs, s = sin w0, c = cos w0,
//   w1 = (sqrt(4Q² + 1) - 1)·w0 / (2Q)            (the lower band edge),
//   t = sin(w1)·s / (2·(cos w1 - c)), and t·A for a cut (A < 1), so cuts mirror boosts;
//   D = 2t + s; a1 = -4tc/D, a2 = (2t - s)/D, b0 = (2t + A·s)/D, b1 = a1, b2 = (2t - A·s)/D.
// The response is exactly G at the centre; with G = 0 numerator and denominator are equal, so
// the band is exactly 0 dB everywhere.
// A band that cannot be designed (q, centreHz or sampleRate not positive, or NaN) is returned
// as a unity section (0 dB) instead of coefficients that would be NaN.
Biquad DesignPeaking(double sampleRate, double centreHz, double gainDb, double q);

// DesignPeaking, then the response at each of `freqs` in dB (see EvaluateSectionsDb).
// Returns false, writing nothing, when outDb is shorter than freqs.
bool PeakingResponseDb(double sampleRate, double centreHz, double gainDb, double q,
                       std::span<const double> freqs, std::span<double> outDb);

}  // namespace norvane::dsp
