/*
 * Computes a channel's magnitude response in dB on a logarithmic frequency grid.
 * ComputeChannelCurve builds the grid, gets each crossover's response from CrossoverResponseDb,
 * and adds one PeakingResponseDb per band. Each crossover is designed by DesignCrossover as up to
 * four first- or second-order sections, whose dB values are summed. All evaluation goes through
 * EvaluateSectionsDb, which replaces the grid with phases, so each wrapper saves the grid before
 * the call and restores it after.
 */
#pragma once
// A literal transcription of the curve algorithm as first written down: every section is
// evaluated on its own at every point with complex Horner sums, a complex division, atan2 and
// log10, and writes its phase into the grid it is handed, so every caller copies the grid
// before and restores it after. Temporaries are allocated per call.
//
// It is the baseline of bench_curve and the reference of the dsp agreement tests. It shares
// nothing with norvane_dsp but the input record: designs, tables and evaluation are written
// out again here, so a slip in either shows up as a disagreement. Keep it literal; speed
// belongs in src/dsp.

#include <cmath>
#include <complex>
#include <cstring>
#include <numbers>
#include <vector>

#include "dsp/ChannelCurve.h"

namespace literal {

// Needs count of at least 2. The grid runs from 10^step up to sampleRate / 2 at index count - 2,
// and the last entry is sampleRate itself. Example: 48000 and count 3 give step = log10(24000) /
// 2, so about 154.9, 24000 and 48000.
inline void BuildLogGrid(double sampleRate, int count, double* freqs) {
    double step = std::log10(sampleRate / 2) / (count - 1);
    for (int i = 1; i <= count - 1; ++i) freqs[i - 1] = std::pow(10.0, i * step);
    freqs[count - 1] = sampleRate;
}

// Coefficients of `sectionCount` sections of `order`, (order + 1) per section.
inline void EvaluateSectionsDb(const double* num, const double* den, int order, int sectionCount,
                               double* freqs, int count, double* outDb) {
    // Read before the loop, because the loop overwrites freqs[i] with a phase. With the grid
    // above, fRef is sampleRate / 2, so theta = -2π f / sampleRate and e is e^(-jω); the last
    // point, sampleRate, gives e = 1.
    const double fRef = freqs[count - 2];
    for (int i = 0; i < count; ++i) {
        const double theta = (-8.0 * std::atan(1.0)) * (0.5 * freqs[i] / fRef);
        const std::complex<double> e(std::cos(theta), std::sin(theta));
        std::complex<double> h(1.0, 0.0);
        for (int j = 0; j < sectionCount; ++j) {
            const double* b = num + (order + 1) * j;
            const double* a = den + (order + 1) * j;
            std::complex<double> n(0.0, 0.0);
            // Horner form gives n = Σ b[k] e^k. The denominator ignores a[0] and takes it as 1.
            for (int k = order; k >= 1; --k) n = (n + b[k]) * e;
            n += b[0];
            std::complex<double> d(0.0, 0.0);
            for (int k = order; k >= 1; --k) d = (d + a[k]) * e;
            d += 1.0;
            h = h * (n / d);
        }
        // p is |h|², so 10·log10(p) is 20·log10|h|. Below 1e-8 (-80 dB) the phase is set to 0 and
        // the value is pinned at -400 dB.
        double p = h.real() * h.real() + h.imag() * h.imag();
        if (p > 1e-8) {
            freqs[i] = std::atan2(h.imag(), h.real());
        } else {
            freqs[i] = 0.0;
            p = 1e-40;
        }
        outDb[i] = 10.0 * std::log10(p);
    }
}

// The sampleRate argument is ignored; 48 kHz is fixed. The numerator and denominator share the
// middle coefficient. At 0 dB, a = 1 makes num equal den, so the band is flat at exactly 0 dB.
inline void DesignPeaking(double /*sampleRate*/, double f0, double gainDb, double q, double* num,
                          double* den) {
    const double fs = 48000.0;
    const double a = std::pow(10.0, gainDb / 20.0);
    const double w0 = 2.0 * std::numbers::pi * f0 / fs;
    const double s = std::sin(w0);
    const double c = std::cos(w0);
    const double w1 = (std::sqrt(4.0 * q * q + 1.0) - 1.0) * w0 / (2.0 * q);
    double t = std::sin(w1) * s / (2.0 * (std::cos(w1) - c));
    // Only cuts (a < 1) scale t by a.
    if (a < 1.0) t = t * a;
    const double d = 2.0 * t + s;
    den[0] = 1.0;
    den[1] = -4.0 * t * c / d;
    den[2] = (2.0 * t - s) / d;
    num[0] = (2.0 * t + a * s) / d;
    num[1] = den[1];
    num[2] = (2.0 * t - a * s) / d;
}

// Saves and restores freqs around the evaluation, so the caller's grid holds frequencies again
// afterwards.
inline void PeakingResponseDb(double sampleRate, double f0, double gainDb, double q, double* freqs,
                              double* outDb, int count) {
    double num[3];
    double den[3];
    DesignPeaking(sampleRate, f0, gainDb, q, num, den);
    std::vector<double> saved(freqs, freqs + count);
    EvaluateSectionsDb(num, den, 2, 1, freqs, count, outDb);
    std::memcpy(freqs, saved.data(), sizeof(double) * count);
}

// q and r feed the section formulas in CrossoverResponseDb; r is the cosine of the section's
// digital frequency.
struct Section {
    double q;
    double r;
    double kind;  // 1 second order, 0 first order, -1 empty
};

// The tables are indexed by the clamped order n (1 to 8) and, where two-dimensional, by section
// slot i. Row 0 is never read.
inline constexpr double kN[9] = {0,
                                 1.0,
                                 0.5773502692,
                                 0.4030076571,
                                 0.3086066999,
                                 0.2496411504,
                                 0.2093977333,
                                 0.1802208568,
                                 0.1581178777};
inline constexpr double kP[4] = {1.0, 2.3221853546, 3.6467385953, 4.9717868586};
inline constexpr double kB[9][4] = {{},
                                    {},
                                    {1.7320508076},
                                    {1.4470803599},
                                    {1.9159489237, 1.2414059301},
                                    {1.7745107195, 1.0911344114},
                                    {1.9595631418, 1.6361402521, 0.9772172032},
                                    {1.8784433114, 1.5132682086, 0.8878963849},
                                    {1.9763194659, 1.7869614419, 1.4067624418, 0.8158806765}};
inline constexpr double kF[9][4] = {{},
                                    {},
                                    {1.7320508076},
                                    {2.5415414011},
                                    {3.0232649388, 3.3893657927},
                                    {3.7778936609, 4.2610228013},
                                    {4.3360270513, 4.5664891522, 5.1491771521},
                                    {5.0662061498, 5.3792700335, 6.0495276805},
                                    {5.6548408694, 5.8253532155, 6.2104149036, 6.9593116508}};
inline constexpr double kL[9][4] = {{},
                                    {},
                                    {2.0},
                                    {},
                                    {1.4142135624, 1.4142135624},
                                    {},
                                    {2.0, 1.0, 1.0},
                                    {},
                                    {1.847759065, 0.7653668647, 1.847759065, 0.7653668647}};

// Keeps the digital frequency between two fixed bounds before its sine and cosine are taken.
inline double ClampOmega(double w) {
    const double lo = 2.0 * std::numbers::pi * 5.208333333333333e-8;
    const double hi = 2.0 * std::numbers::pi * 0.4583333333333333;
    if (w < lo) return lo;
    if (w > hi) return hi;
    return w;
}

// lowPass false = high-pass.
inline void DesignCrossover(bool lowPass, double cutoff, int order, int type, Section* out) {
    // For type 2, an odd order is raised to the next even one (3 becomes 4). The result is then
    // clamped to 1 to 8.
    int n = order;
    if (type == 2 && n % 2 != 0) n = n + 1;
    if (n < 1) n = 1;
    if (n > 8) n = 8;
    const double w = ClampOmega(2.0 * std::numbers::pi * cutoff / 48000.0);
    int remaining = n;
    // remaining counts the order still to place: a second-order slot takes 2 and a first-order
    // slot takes 1. After that the slots are marked empty. Example: n = 5 gives second, second,
    // first, empty; n = 8 fills all four with second-order slots.
    for (int i = 0; i < 4; ++i) {
        double wi = w;
        // For type 3, the cutoff is first multiplied by kN[n] for a low-pass or divided by it for
        // a high-pass. The first- and second-order branches then scale it again per slot.
        if (type == 3) wi = lowPass ? w * kN[n] : w / kN[n];
        if (remaining == 0) {
            out[i] = {0.0, std::cos(wi), -1.0};
        } else if (remaining == 1) {
            if (type == 3) wi = ClampOmega(lowPass ? wi * kP[i] : wi / kP[i]);
            out[i].q = (std::cos(wi) + std::sin(wi) - 1.0) / (std::cos(wi) - std::sin(wi) - 1.0);
            out[i].r = std::cos(wi);
            out[i].kind = 0.0;
            remaining -= 1;
        } else {
            double d;
            if (type == 2) {
                d = kL[n][i];
            } else if (type == 3) {
                d = kB[n][i];
                wi = ClampOmega(lowPass ? wi * kF[n][i] : wi / kF[n][i]);
            } else {
                // Example: n = 4 gives d = 2·sin(3π/8) ≈ 1.848 and 2·sin(π/8) ≈ 0.765. For n = 3,
                // n / 2 = 1, so the single second-order slot gets 2·sin(π/6) = 1.
                d = 2.0 * std::sin((2 * (n / 2) - 2 * i - 1) * std::numbers::pi / (2.0 * n));
            }
            out[i].q = (2.0 - d * std::sin(wi)) / (2.0 + d * std::sin(wi));
            out[i].r = std::cos(wi);
            out[i].kind = 1.0;
            remaining -= 2;
        }
    }
}

// outDb starts at zero, and each non-empty section adds its dB. The sampleRate argument is
// ignored.
inline void CrossoverResponseDb(bool lowPass, double /*sampleRate*/, double cutoff, int order,
                                int type, int count, double* freqs, double* outDb) {
    Section sections[4];
    DesignCrossover(lowPass, cutoff, order, type, sections);
    for (int k = 0; k < count; ++k) outDb[k] = 0.0;
    std::vector<double> one(count);
    std::vector<double> saved(freqs, freqs + count);
    for (const Section& s : sections) {
        if (s.kind == -1.0) continue;
        double num[3];
        double den[3];
        den[0] = 1.0;
        if (s.kind == 1.0) {
            // e normalises the gain. For a low-pass at z = 1, the numerator 4e and the denominator
            // 1 − (1+q)r + q both equal (1+q)(1−r), giving 0 dB at DC. For a high-pass, the same
            // holds at z = −1 with (1+q)(1+r).
            den[1] = -(1.0 + s.q) * s.r;
            den[2] = s.q;
            const double e =
                lowPass ? (1.0 + s.q) * (1.0 - s.r) / 4.0 : (1.0 + s.q) * (1.0 + s.r) / 4.0;
            num[0] = e;
            num[1] = lowPass ? 2.0 * e : -2.0 * e;
            num[2] = e;
        } else {
            den[1] = s.q;
            den[2] = 0.0;
            // First order works the same way: for a low-pass at z = 1, 2e equals 1 + q; for a
            // high-pass at z = −1, 2e equals 1 − q. Both give unity gain.
            const double e = lowPass ? (1.0 + s.q) / 2.0 : (1.0 - s.q) / 2.0;
            num[0] = e;
            num[1] = lowPass ? e : -e;
            num[2] = 0.0;
        }
        EvaluateSectionsDb(num, den, 2, 1, freqs, count, one.data());
        std::memcpy(freqs, saved.data(), sizeof(double) * count);
        for (int k = 0; k < count; ++k) outDb[k] += one[k];
    }
}

// Fills curveFreq and curveGain (count entries each) as the controller does; leaves them
// unchanged for a channel without bands. hpScratch and lpScratch hold count entries.
inline void ComputeChannelCurve(const norvane::dsp::ChannelCurveInput& ch, bool eqBypassed,
                                int count, double* curveFreq, double* curveGain, double* hpScratch,
                                double* lpScratch) {
    // The grid is built here, not taken from curveFreq. A crossover with bypass 1 contributes
    // zeros.
    std::vector<double> grid(count);
    BuildLogGrid(48000.0, count, grid.data());
    std::vector<double> temp(count);
    if (ch.hp.bypass == 1) {
        for (int k = 0; k < count; ++k) hpScratch[k] = 0.0;
    } else {
        CrossoverResponseDb(false, 48000.0, ch.hp.fs, ch.hp.slope, ch.hp.type, count, grid.data(),
                            temp.data());
        std::memcpy(hpScratch, temp.data(), sizeof(double) * count);
    }
    if (ch.lp.bypass == 1) {
        for (int k = 0; k < count; ++k) lpScratch[k] = 0.0;
    } else {
        CrossoverResponseDb(true, 48000.0, ch.lp.fs, ch.lp.slope, ch.lp.type, count, grid.data(),
                            temp.data());
        std::memcpy(lpScratch, temp.data(), sizeof(double) * count);
    }
    std::vector<double> band(count);
    // The band count is the smaller of eqSize and the bands array. A bypassed EQ or a disabled
    // band is still evaluated, but at 0 dB, so it adds exactly nothing.
    for (int j = 0; j < ch.eqSize && j < static_cast<int>(ch.bands.size()); ++j) {
        const norvane::dsp::CurveBand& b = ch.bands[j];
        double gain = 0.0;
        if (!eqBypassed) gain = b.enable ? b.eqGain : 0.0;
        PeakingResponseDb(48000.0, b.freq, gain, b.eqFactor, grid.data(), band.data(), count);
        for (int k = 0; k < count; ++k) {
            // The crossovers reach curveGain only through this first band. With no bands, nothing
            // is written at all.
            if (j == 0) {
                // grid holds frequencies again here, because PeakingResponseDb restored it.
                curveFreq[k] = grid[k];
                curveGain[k] = hpScratch[k] + lpScratch[k];
            }
            curveGain[k] += band[k];
        }
    }
}

}  // namespace literal
