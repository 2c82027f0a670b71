/*
 * Turns a crossover setting into up to four cascaded sections. designOrder fixes the order.
 * DesignCrossover then picks each section's pole coefficient q and frequency cosine r, from the
 * Butterworth formula or from the Linkwitz-Riley and Bessel tables. sectionBiquad expands a
 * section into biquad coefficients, and CrossoverResponseDb sums per-section dB values from
 * EvaluateSectionsDb.
 */
#include "dsp/CrossoverDesign.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "dsp/CurveConstants.h"
#include "dsp/SectionResponse.h"

namespace norvane::dsp {

namespace {

constexpr int kMinOrder = 1;
constexpr int kMaxOrder = 8;

// Angular frequency limits of every designed section: 0.0025 Hz and 22000 Hz at 48 kHz.
constexpr double kMinOmega = kTwoPi * 5.208333333333333e-8;
constexpr double kMaxOmega = kTwoPi * 0.4583333333333333;

// Bessel frequency normalisation by order (index 0 unused).
constexpr double kBesselNorm[kMaxOrder + 1] = {0.0,          1.0,          0.5773502692,
                                               0.4030076571, 0.3086066999, 0.2496411504,
                                               0.2093977333, 0.1802208568, 0.1581178777};
// Bessel first-order pole factor by the index of the section that holds it.
constexpr double kBesselPole[kCrossoverSections] = {1.0, 2.3221853546, 3.6467385953, 4.9717868586};
// Bessel damping and section frequency factor by order and second-order section.
constexpr double kBesselDamping[kMaxOrder + 1][kCrossoverSections] = {
    {},
    {},
    {1.7320508076},
    {1.4470803599},
    {1.9159489237, 1.2414059301},
    {1.7745107195, 1.0911344114},
    {1.9595631418, 1.6361402521, 0.9772172032},
    {1.8784433114, 1.5132682086, 0.8878963849},
    {1.9763194659, 1.7869614419, 1.4067624418, 0.8158806765},
};
constexpr double kBesselFreq[kMaxOrder + 1][kCrossoverSections] = {
    {},
    {},
    {1.7320508076},
    {2.5415414011},
    {3.0232649388, 3.3893657927},
    {3.7778936609, 4.2610228013},
    {4.3360270513, 4.5664891522, 5.1491771521},
    {5.0662061498, 5.3792700335, 6.0495276805},
    {5.6548408694, 5.8253532155, 6.2104149036, 6.9593116508},
};
// Linkwitz-Riley damping by (even) order and section.
constexpr double kLinkwitzDamping[kMaxOrder + 1][kCrossoverSections] = {
    {},
    {},
    {2.0},
    {},
    {1.4142135624, 1.4142135624},
    {},
    {2.0, 1.0, 1.0},
    {},
    {1.847759065, 0.7653668647, 1.847759065, 0.7653668647},
};

// NaN goes to the lower limit.
double clampOmega(double w) {
    return w > kMinOmega ? (w < kMaxOmega ? w : kMaxOmega) : kMinOmega;
}

int designOrder(int order, int type) {
    int64_t n = order;
    // Widened to 64 bits so that adding 1 to the largest int cannot overflow. Linkwitz-Riley order
    // 3 becomes 4. Linkwitz-Riley order 0 stays 0, then rises to 1 and designs one first-order
    // section.
    if (type == kLinkwitzRileyType && n % 2 != 0) n += 1;
    return static_cast<int>(n < kMinOrder ? kMinOrder : (n > kMaxOrder ? kMaxOrder : n));
}

}  // namespace

CrossoverDesign DesignCrossover(CrossoverKind kind, double cutoffHz, int order, int type) {
    const int n = designOrder(order, type);
    const bool lowPass = kind == CrossoverKind::LowPass;
    const bool bessel = type == kBesselType;
    const bool linkwitz = type == kLinkwitzRileyType;
    // Moves a frequency up (low-pass) or down (high-pass) by `factor`.
    auto scaled = [lowPass](double w, double factor) { return lowPass ? w * factor : w / factor; };

    // A 12000 Hz cutoff gives ω = π/2, while 30000 Hz is held at the 22000 Hz limit.
    const double omega = clampOmega(kTwoPi * cutoffHz / kCurveSampleRate);
    CrossoverDesign design{};
    int remaining = n;
    // remaining counts the order still to place: each second-order section takes 2, and an odd
    // remainder becomes the one first-order section. Order 7 gives three second-order sections and
    // one first-order section.
    for (int i = 0; i < kCrossoverSections; ++i) {
        // For Bessel, each section starts from the cutoff scaled by the order's normalisation.
        // This product is not clamped; only the section's final frequency is.
        double wi = bessel ? scaled(omega, kBesselNorm[n]) : omega;
        CrossoverSection& section = design[static_cast<size_t>(i)];
        if (remaining == 0) {
            section = {0.0, std::cos(wi), SectionKind::Empty};
        } else if (remaining == 1) {
            if (bessel) wi = clampOmega(scaled(wi, kBesselPole[i]));
            const double c = std::cos(wi);
            const double s = std::sin(wi);
            // At ω = π/2, c = 0 and s = 1, which give q = 0.
            section = {(c + s - 1.0) / (c - s - 1.0), c, SectionKind::FirstOrder};
            remaining -= 1;
        } else {
            double d;
            if (linkwitz) {
                d = kLinkwitzDamping[n][i];
            } else if (bessel) {
                d = kBesselDamping[n][i];
                wi = clampOmega(scaled(wi, kBesselFreq[n][i]));
            } else {
                // Butterworth damping: order 2 gives 2·sin(π/4) ≈ 1.414, order 4 gives 1.848 then
                // 0.765, and order 3 gives 1.0.
                d = 2.0 * std::sin((2.0 * (n / 2) - 2.0 * i - 1.0) * kPi / (2.0 * n));
            }
            const double ds = d * std::sin(wi);
            // With d ≈ 1.414 at ω = π/2, q = (2 − 1.414)/(2 + 1.414) ≈ 0.172.
            section = {(2.0 - ds) / (2.0 + ds), std::cos(wi), SectionKind::SecondOrder};
            remaining -= 2;
        }
    }
    return design;
}

Biquad sectionBiquad(CrossoverKind kind, const CrossoverSection& section) {
    const double q = section.q;
    const double r = section.r;
    const bool highPass = kind == CrossoverKind::HighPass;
    Biquad b;
    switch (section.kind) {
        case SectionKind::SecondOrder: {
            // The low-pass numerator sums to (1+q)(1−r), the same as this denominator, so it reads
            // 0 dB at 0 Hz. At z = −1 the high-pass gives (1+q)(1+r) on both sides, so it reads 0
            // dB at half the sampling rate.
            b.den = {1.0, -(1.0 + q) * r, q};
            if (highPass) {
                const double e = (1.0 + q) * (1.0 + r) / 4.0;
                b.num = {e, -2.0 * e, e};
            } else {
                const double e = (1.0 + q) * (1.0 - r) / 4.0;
                b.num = {e, 2.0 * e, e};
            }
            break;
        }
        case SectionKind::FirstOrder: {
            b.den = {1.0, q, 0.0};
            if (highPass) {
                const double e = (1.0 - q) / 2.0;
                b.num = {e, -e, 0.0};
            } else {
                // With q = 0 this is {0.5, 0.5} over 1: gain 1 at 0 Hz and 0 at half the sampling
                // rate.
                const double e = (1.0 + q) / 2.0;
                b.num = {e, e, 0.0};
            }
            break;
        }
        case SectionKind::Empty:
            break;
    }
    return b;
}

bool CrossoverResponseDb(CrossoverKind kind, double cutoffHz, int order, int type,
                         std::span<const double> freqs, std::span<double> outDb) {
    if (outDb.size() < freqs.size()) return false;
    std::vector<double> sectionDb(freqs.size());
    // Sums start from 0 dB, and entries of outDb past freqs.size() are not touched.
    for (size_t k = 0; k < freqs.size(); ++k) outDb[k] = 0.0;
    for (const CrossoverSection& section : DesignCrossover(kind, cutoffHz, order, type)) {
        if (section.kind == SectionKind::Empty) continue;
        const Biquad b = sectionBiquad(kind, section);
        EvaluateSectionsDb(b.num, b.den, 2, 1, kCurveSampleRate, freqs, sectionDb);
        for (size_t k = 0; k < freqs.size(); ++k) outDb[k] += sectionDb[k];
    }
    return true;
}

}  // namespace norvane::dsp
