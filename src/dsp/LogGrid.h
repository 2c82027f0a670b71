#pragma once
// The logarithmic frequency grid on which response curves are evaluated.

#include <array>
#include <span>

#include "dsp/CurveConstants.h"

namespace norvane::dsp {

// Fills `freqs` (count = freqs.size()) with a logarithmic grid: with
// step = log10(sampleRate / 2) / (count - 1), freqs[i - 1] = 10^(i·step) for i = 1..count-1,
// and freqs[count - 1] = sampleRate. So the next-to-last entry is the half sampling rate and
// the last one the sampling rate itself, where a filter evaluates as at 0 Hz.
// With 48000 and 512 points the grid runs from 1.0199 Hz (index 0) to 24000 Hz (index 510).
// A count of 1 holds only sampleRate; an empty span is left alone.
void BuildLogGrid(double sampleRate, std::span<double> freqs);

// The per-point values of the fast magnitude evaluation (BiquadPower.h) at the angular
// frequency ω = 2π·freqHz / sampleRate: phi = 4·sin²(ω/2) (0 at 0 Hz, 4 at half the sampling
// rate) and sigma = sin²ω.
struct PointTerms {
    double phi;
    double sigma;
};
PointTerms pointTerms(double freqHz, double sampleRate);

// The grid of kCurvePoints points at kCurveSampleRate with the terms of each point, built once
// on first use (thread-safe) and never changed afterwards.
struct CurveGrid {
    // Exactly the values of BuildLogGrid(kCurveSampleRate, ...).
    std::array<double, kCurvePoints> freqs{};
    // pointTerms(freqs[k], kCurveSampleRate).
    std::array<double, kCurvePoints> phi{};
    std::array<double, kCurvePoints> sigma{};
};
const CurveGrid& standardCurveGrid();

}  // namespace norvane::dsp
