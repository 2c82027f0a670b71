/*
 * Checks EvaluateSectionsDb, which evaluates a cascade of sections given as flat numerator and
 * denominator coefficient arrays with a shared order and a section count. It writes the magnitude
 * in dB at each requested frequency, and the phase when a phase span is given. The tests cover the
 * phase wrap, the kFloorDb floor applied to the product of all sections, the leading denominator
 * coefficient that is not read, the flat result for zero sections, and the refusal of inconsistent
 * sizes without touching the outputs.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "dsp/CurveConstants.h"
#include "dsp/PeakingFilter.h"
#include "dsp/SectionResponse.h"

namespace norvane::dsp {
namespace {

// H = z^-1: 0 dB with a phase of -ω, wrapped into (-π, π].
TEST(SectionResponse, UnitDelayPhase) {
    // Each section's coefficients run from z^0 upward, so num {0, 1} is 0 + 1·z^-1 and den {1, 0}
    // is plain 1.
    const std::array<double, 2> num{0.0, 1.0};
    const std::array<double, 2> den{1.0, 0.0};
    const std::array<double, 4> f{1000, 6000, 18000, 30000};
    // The expected values take kCurveSampleRate as 48 kHz. At 6000 Hz ω = 2π·6000/48000 = π/4, so
    // the phase is -π/4. At 18000 Hz it is -3π/4. At 30000 Hz -5π/4 leaves (-π, π] and wraps by
    // +2π to 3π/4.
    const std::array<double, 4> phase{-kTwoPi * 1000 / 48000, -kPi / 4, -3 * kPi / 4, 3 * kPi / 4};
    std::array<double, 4> db{};
    std::array<double, 4> arg{};
    // Order 1 with one section reads two numerator and two denominator coefficients; the trailing
    // arg span asks for phase as well.
    ASSERT_TRUE(EvaluateSectionsDb(num, den, 1, 1, kCurveSampleRate, f, db, arg));
    for (size_t i = 0; i < f.size(); ++i) {
        EXPECT_NEAR(db[i], 0.0, 1e-12) << f[i];
        EXPECT_NEAR(arg[i], phase[i], 1e-12) << f[i];
    }

    // The same delay at -100 dB is floored, and so is its phase.
    const std::array<double, 2> quiet{0.0, 1e-5};
    // 20·log10(1e-5) = -100 dB. EXPECT_EQ demands exactly kFloorDb and exactly zero phase, not
    // values near them.
    ASSERT_TRUE(EvaluateSectionsDb(quiet, den, 1, 1, kCurveSampleRate, f, db, arg));
    EXPECT_EQ(db, (std::array<double, 4>{kFloorDb, kFloorDb, kFloorDb, kFloorDb}));
    EXPECT_EQ(arg, (std::array<double, 4>{}));
}

// The denominator's leading coefficient is taken as 1 whatever it holds; order 0 is a gain.
TEST(SectionResponse, LeadingDenominatorCoefficientIsNotRead) {
    const std::array<double, 1> num{0.5};
    // Were 123 read as a0, the gain would be scaled by 1/123; only num[0] = 0.5 counts, so both
    // frequencies give 20·log10(0.5) ≈ -6.02 dB.
    const std::array<double, 1> den{123.0};
    const std::array<double, 2> f{10, 10000};
    std::array<double, 2> db{};
    // Order 0 needs one coefficient per section, so length-1 spans are exactly enough; no phase
    // span is passed.
    ASSERT_TRUE(EvaluateSectionsDb(num, den, 0, 1, kCurveSampleRate, f, db));
    EXPECT_NEAR(db[0], 20.0 * std::log10(0.5), 1e-12);
    EXPECT_NEAR(db[1], 20.0 * std::log10(0.5), 1e-12);
}

// Sections multiply, and the floor applies to the whole cascade, not to each section.
TEST(SectionResponse, CascadeMultipliesAndFloorsTheProduct) {
    const std::array<double, 3> f{500, 1000, 2000};
    // Lays the same peaking section twice, end to end, in six-entry arrays. Count 1 reads only the
    // first three of each, and count 2 reads both.
    auto twice = [&](double gainDb, std::array<double, 3>& one, std::array<double, 3>& two) {
        const Biquad b = DesignPeaking(kCurveSampleRate, 1000, gainDb, 2);
        const std::array<double, 6> num{b.num[0], b.num[1], b.num[2], b.num[0], b.num[1], b.num[2]};
        const std::array<double, 6> den{b.den[0], b.den[1], b.den[2], b.den[0], b.den[1], b.den[2]};
        ASSERT_TRUE(EvaluateSectionsDb(num, den, 2, 1, kCurveSampleRate, f, one));
        ASSERT_TRUE(EvaluateSectionsDb(num, den, 2, 2, kCurveSampleRate, f, two));
    };
    std::array<double, 3> one{};
    std::array<double, 3> two{};
    // A -12 dB cut doubled is -24 dB, far above the floor, so the sum rule can be checked at every
    // frequency.
    twice(-12.0, one, two);
    // The dB of a product is the sum of the sections' dB, so two equal sections give exactly twice
    // one section's value.
    for (size_t i = 0; i < f.size(); ++i) EXPECT_NEAR(two[i], 2.0 * one[i], 1e-9) << f[i];

    twice(-50.0, one, two);
    EXPECT_NEAR(one[1], -50.0, 1e-9);  // each section alone is above the floor
    EXPECT_EQ(two[1], kFloorDb);       // together they are at -100 dB
}

TEST(SectionResponse, NoSectionsIsFlat) {
    const std::array<double, 2> f{10, 10000};
    std::array<double, 2> db{5.0, 5.0};
    std::array<double, 2> arg{5.0, 5.0};
    // With zero sections the empty coefficient spans are enough whatever the order. The pre-filled
    // 5.0 values are overwritten with 0 dB and 0 phase.
    ASSERT_TRUE(EvaluateSectionsDb({}, {}, 2, 0, kCurveSampleRate, f, db, arg));
    EXPECT_EQ(db, (std::array<double, 2>{0.0, 0.0}));
    EXPECT_EQ(arg, (std::array<double, 2>{0.0, 0.0}));
}

TEST(SectionResponse, RejectsInconsistentSizes) {
    const std::array<double, 3> c{1.0, 0.0, 0.0};
    const std::array<double, 2> f{10, 10000};
    std::array<double, 2> db{5.0, 5.0};
    std::array<double, 1> shortOut{5.0};
    struct Row {
        const char* what;
        bool ok;
    };
    // Each row breaks one size rule: order or count below 0; count 2 needing six coefficients from
    // three; a two-entry numerator where order 2 needs three; or an output or phase span shorter
    // than the frequency list.
    const Row rows[] = {
        {"negative order", EvaluateSectionsDb(c, c, -1, 1, kCurveSampleRate, f, db)},
        {"negative section count", EvaluateSectionsDb(c, c, 2, -1, kCurveSampleRate, f, db)},
        {"too few coefficients", EvaluateSectionsDb(c, c, 2, 2, kCurveSampleRate, f, db)},
        {"too few numerator coefficients",
         EvaluateSectionsDb(std::span(c).first(2), c, 2, 1, kCurveSampleRate, f, db)},
        {"short output", EvaluateSectionsDb(c, c, 2, 1, kCurveSampleRate, f, shortOut)},
        {"short phase", EvaluateSectionsDb(c, c, 2, 1, kCurveSampleRate, f, db, shortOut)},
    };
    for (const Row& r : rows) EXPECT_FALSE(r.ok) << r.what;
    // A refused call writes nothing, so db keeps its 5.0 sentinels across all six calls.
    EXPECT_EQ(db, (std::array<double, 2>{5.0, 5.0}));
    EXPECT_EQ(shortOut[0], 5.0);
}

}  // namespace
}  // namespace norvane::dsp
