/*
 * Builds the logarithmic frequency grid and the per-point φ and σ terms, and keeps the standard
 * 512-point grid in a function-local static.
 */
#include "dsp/LogGrid.h"

#include <cmath>
#include <cstddef>

namespace norvane::dsp {

void BuildLogGrid(double sampleRate, std::span<double> freqs) {
    const size_t count = freqs.size();
    if (count == 0) return;
    if (count > 1) {
        const double step = std::log10(sampleRate / 2.0) / static_cast<double>(count - 1);
        for (size_t i = 1; i < count; ++i) {
            // Entry i−1 takes exponent i, so with a count of 2 the grid is 24000 then 48000.
            freqs[i - 1] = std::pow(10.0, static_cast<double>(i) * step);
        }
    }
    freqs[count - 1] = sampleRate;
}

PointTerms pointTerms(double freqHz, double sampleRate) {
    const double half = kPi * freqHz / sampleRate;
    const double s = std::sin(half);
    // The double-angle identity gives both terms from one sine and one cosine. At 24000 Hz, half
    // is π/2, so phi is 4 and sinOmega is near 0.
    const double sinOmega = 2.0 * s * std::cos(half);
    return {4.0 * s * s, sinOmega * sinOmega};
}

const CurveGrid& standardCurveGrid() {
    static const CurveGrid grid = [] {
        CurveGrid g;
        BuildLogGrid(kCurveSampleRate, g.freqs);
        for (int k = 0; k < kCurvePoints; ++k) {
            const PointTerms t = pointTerms(g.freqs[k], kCurveSampleRate);
            g.phi[k] = t.phi;
            g.sigma[k] = t.sigma;
        }
        return g;
    }();
    return grid;
}

}  // namespace norvane::dsp
