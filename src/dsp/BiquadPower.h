#pragma once
// The squared magnitude of a biquad as a function of frequency, for fast evaluation.
//
// On the unit circle, e^{jω}·(c0 + c1·z^-1 + c2·z^-2) = (c0 + c2)·cos ω + c1 + j·(c0 - c2)·sin ω,
// and with φ = 4·sin²(ω/2) (0 at 0 Hz, 4 at half the sampling rate), cos ω = 1 - φ/2, so
//   |c0 + c1·z^-1 + c2·z^-2|² = (S - h·φ)² + K·σ,   σ = sin²ω,
//   S = c0 + c1 + c2,  h = (c0 + c2)/2,  K = (c0 - c2)².
// S, the response at 0 Hz, is summed once with a compensated sum, so the small magnitudes of a
// section far below the sampling rate keep their precision near 0 Hz (an expansion in cos ω and
// cos 2ω loses them); near half the sampling rate the real part S - h·φ loses no more than a
// direct complex evaluation does, and it is squared only after the subtraction. The result is
// a sum of squares, never negative. Per point this needs φ, σ and five arithmetic operations;
// no sine, cosine, arctangent or logarithm.

#include "dsp/Biquad.h"

namespace norvane::dsp {

// The squared magnitude of one polynomial c0 + c1·z^-1 + c2·z^-2.
struct PowerTerms {
    double s = 1.0;
    double h = 0.0;
    double k = 0.0;

    double at(double phi, double sigma) const {
        const double r = s - h * phi;
        return r * r + k * sigma;
    }
};

struct BiquadPower {
    PowerTerms num;
    PowerTerms den;

    // |H|² at the point (φ, σ).
    double power(double phi, double sigma) const { return num.at(phi, sigma) / den.at(phi, sigma); }
};

PowerTerms powerTerms(double c0, double c1, double c2);
// The power terms of `b` (its den[0] is taken as 1).
BiquadPower biquadPower(const Biquad& b);

}  // namespace norvane::dsp
