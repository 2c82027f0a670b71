/*
 * Evaluates the magnitude, and optionally the phase, of a cascade of polynomial sections at given
 * frequencies. For each point the frequency is turned into a unit-circle value z, and the ratios
 * of numerator and denominator polynomials, each evaluated by the local horner helper, are
 * multiplied together. The squared magnitude is then converted to dB, with the floor applied once
 * to the whole product.
 */
#include "dsp/SectionResponse.h"

#include <cmath>
#include <complex>
#include <cstddef>
#include <cstdint>

#include "dsp/CurveConstants.h"

namespace norvane::dsp {

namespace {

using Complex = std::complex<double>;

// c[0] + Σ(k=1..order) c[k]·z^k by Horner's rule; the leading term is `lead` in place of c[0].
Complex horner(const double* c, int order, double lead, Complex z) {
    Complex acc{0.0, 0.0};
    // Works from the highest power down. For order 2 the loop leaves (c2·z + c1)·z, so adding lead
    // gives lead + c1·z + c2·z². With order 0 the loop does not run and only lead is returned.
    for (int k = order; k >= 1; --k) acc = (acc + c[k]) * z;
    return acc + lead;
}

}  // namespace

bool EvaluateSectionsDb(std::span<const double> num, std::span<const double> den, int order,
                        int sectionCount, double sampleRate, std::span<const double> freqs,
                        std::span<double> outDb, std::span<double> outPhase) {
    if (order < 0 || sectionCount < 0) return false;
    // Computed in 64 bits, so the product of order + 1 and sectionCount cannot overflow int before
    // the span sizes are compared against it.
    const uint64_t needed =
        (static_cast<uint64_t>(order) + 1) * static_cast<uint64_t>(sectionCount);
    if (num.size() < needed || den.size() < needed) return false;
    if (outDb.size() < freqs.size()) return false;
    if (!outPhase.empty() && outPhase.size() < freqs.size()) return false;

    const size_t stride = static_cast<size_t>(order) + 1;
    for (size_t i = 0; i < freqs.size(); ++i) {
        const double theta = -kTwoPi * freqs[i] / sampleRate;
        const Complex z{std::cos(theta), std::sin(theta)};
        Complex h{1.0, 0.0};
        for (int j = 0; j < sectionCount; ++j) {
            const size_t base = stride * static_cast<size_t>(j);
            const Complex n = horner(num.data() + base, order, num[base], z);
            const Complex d = horner(den.data() + base, order, 1.0, z);
            h = h * n / d;
        }
        const double p = std::norm(h);
        const bool above = p > kFloorPower;
        outDb[i] = above ? 10.0 * std::log10(p) : kFloorDb;
        if (!outPhase.empty()) outPhase[i] = above ? std::arg(h) : 0.0;
    }
    return true;
}

}  // namespace norvane::dsp
