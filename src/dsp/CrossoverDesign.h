#pragma once
// The crossover filters: Butterworth, Linkwitz-Riley and Bessel high-pass and low-pass
// filters of order 1 to 8, designed as up to four cascaded sections.

#include <array>
#include <span>

#include "dsp/Biquad.h"

namespace norvane::dsp {

enum class CrossoverKind { HighPass, LowPass };

// Filter types as stored in a crossover filter's `type`.
inline constexpr int kButterworthType = 1;
inline constexpr int kLinkwitzRileyType = 2;
inline constexpr int kBesselType = 3;

enum class SectionKind { Empty = -1, FirstOrder = 0, SecondOrder = 1 };

// One designed section: pole coefficient q and r = cos ωi of its (warped) frequency ωi.
struct CrossoverSection {
    double q = 0.0;
    double r = 1.0;
    SectionKind kind = SectionKind::Empty;

    bool operator==(const CrossoverSection&) const = default;
};

inline constexpr int kCrossoverSections = 4;
using CrossoverDesign = std::array<CrossoverSection, kCrossoverSections>;

// Designs a crossover filter at kCurveSampleRate.
//  - Order: Linkwitz-Riley with an odd order uses the next even order (its sections are
//    Butterworth pairs); then the order is held within 1..8, so 0 designs as order 1.
//  - `type` 2 is Linkwitz-Riley, 3 Bessel; 1 and every other value design as Butterworth.
//  - The cutoff is held within 0.0025 Hz .. 22000 Hz (in angular terms), and so is every
//    Bessel section frequency after its scaling.
//  - Sections 0.. are second-order sections, then one first-order section for an odd order;
//    the rest are empty.
CrossoverDesign DesignCrossover(CrossoverKind kind, double cutoffHz, int order, int type);

// The biquad of one section:
//  - high-pass, second order: den 1, -(1+q)·r, q; num e, -2e, e with e = (1+q)(1+r)/4;
//  - high-pass, first order:  den 1, q, 0;        num e, -e, 0  with e = (1-q)/2;
//  - low-pass, second order:  den 1, -(1+q)·r, q; num e, 2e, e  with e = (1+q)(1-r)/4;
//  - low-pass, first order:   den 1, q, 0;        num e, e, 0   with e = (1+q)/2.
// An empty section gives a unity section (0 dB).
Biquad sectionBiquad(CrossoverKind kind, const CrossoverSection& section);

// DesignCrossover, then each non-empty section evaluated on its own at kCurveSampleRate (see
// EvaluateSectionsDb) and the dB values summed into outDb, so each section is floored on its
// own. Returns false, writing nothing, when outDb is shorter than freqs.
bool CrossoverResponseDb(CrossoverKind kind, double cutoffHz, int order, int type,
                         std::span<const double> freqs, std::span<double> outDb);

}  // namespace norvane::dsp
