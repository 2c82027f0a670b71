/*
 * Checks DesignCrossover, which turns a high- or low-pass cutoff, order and type into a fixed
 * array of sections. Each section is second-order, first-order or empty, with coefficients q and
 * r. It also checks CrossoverResponseDb, which evaluates such a design in dB at a list of
 * frequencies. The tests pin the level at the cutoff for each type, the order of section kinds,
 * and how out-of-range orders, types and cutoffs are held. They also cover the Butterworth damping
 * behind q, the floor applied to each section, and the rejection of an output shorter than the
 * frequency list.
 */
#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cmath>
#include <vector>

#include "dsp/CrossoverDesign.h"
#include "dsp/LogGrid.h"

namespace norvane::dsp {
namespace {

constexpr CrossoverKind kKinds[] = {CrossoverKind::HighPass, CrossoverKind::LowPass};

// Evaluates the crossover at one frequency; a failed call is recorded and the zero-initialised
// output is returned.
double responseAt(CrossoverKind kind, double cutoffHz, int order, int type, double hz) {
    const std::array<double, 1> f{hz};
    std::array<double, 1> out{};
    EXPECT_TRUE(CrossoverResponseDb(kind, cutoffHz, order, type, f, out));
    return out[0];
}

const char* kindName(CrossoverKind kind) {
    return kind == CrossoverKind::HighPass ? "high-pass" : "low-pass";
}

TEST(CrossoverDesign, MagnitudeAtCutoff) {
    const double halfPower = 10.0 * std::log10(0.5);  // -3.0103
    struct Row {
        int type;
        int order;
        double cutoffHz;
        double db;
        double tolerance;
    };
    std::vector<Row> rows;
    // Butterworth and Linkwitz-Riley meet their cutoff exactly at any cutoff and order.
    for (double fc : {100.0, 1000.0, 15000.0}) {
        for (int n = 1; n <= 8; ++n) {
            rows.push_back({kButterworthType, n, fc, halfPower, 1e-9});
            // A Linkwitz-Riley is two Butterworth responses in cascade, so it sits at twice the
            // half-power level, -6.02 dB. Odd orders are designed as the next even order and still
            // land there.
            rows.push_back({kLinkwitzRileyType, n, fc, 2.0 * halfPower, 1e-8});
        }
    }
    // Bessel, at a low cutoff where its frequency-scaled sections keep their analog shape.
    rows.push_back({kBesselType, 1, 1000, -3.01, 0.005});
    rows.push_back({kBesselType, 2, 1000, -4.77, 0.005});
    rows.push_back({kBesselType, 4, 1000, -7.78, 0.005});
    rows.push_back({kBesselType, 8, 1000, -13.50, 0.005});

    for (const Row& r : rows) {
        for (CrossoverKind kind : kKinds) {
            SCOPED_TRACE(testing::Message() << kindName(kind) << " type " << r.type << " order "
                                            << r.order << " at " << r.cutoffHz << " Hz");
            EXPECT_NEAR(responseAt(kind, r.cutoffHz, r.order, r.type, r.cutoffHz), r.db,
                        r.tolerance);
        }
    }
}

// Counts of second-order, first-order and empty sections, in that order of the sections.
TEST(CrossoverDesign, SectionLayout) {
    for (int type : {kButterworthType, kLinkwitzRileyType, kBesselType}) {
        for (int order = 1; order <= 8; ++order) {
            SCOPED_TRACE(testing::Message() << "type " << type << " order " << order);
            // Linkwitz-Riley rounds an odd order up; for example, order 5 designs as n = 6, three
            // second-order sections.
            const int n = (type == kLinkwitzRileyType && order % 2 != 0) ? order + 1 : order;
            const CrossoverDesign d = DesignCrossover(CrossoverKind::LowPass, 1000, order, type);
            for (int i = 0; i < kCrossoverSections; ++i) {
                // For Butterworth order 5, sections 0 and 1 are second-order, section 2 is
                // first-order and the rest are empty.
                const SectionKind expected = i < n / 2                    ? SectionKind::SecondOrder
                                             : (i == n / 2 && n % 2 != 0) ? SectionKind::FirstOrder
                                                                          : SectionKind::Empty;
                EXPECT_EQ(d[static_cast<size_t>(i)].kind, expected) << "section " << i;
            }
        }
    }
}

TEST(CrossoverDesign, LinkwitzRileyOddOrderDesignsAsNextEven) {
    for (CrossoverKind kind : kKinds) {
        for (double fc : {20.0, 800.0, 20000.0}) {
            for (int odd : {1, 3, 5, 7}) {
                SCOPED_TRACE(testing::Message() << kindName(kind) << " " << fc << " Hz " << odd);
                // Compared as whole designs, so every section kind and coefficient must match.
                EXPECT_EQ(DesignCrossover(kind, fc, odd, kLinkwitzRileyType),
                          DesignCrossover(kind, fc, odd + 1, kLinkwitzRileyType));
            }
        }
    }
}

TEST(CrossoverDesign, OrderHeldWithinOneToEight) {
    for (int type : {kButterworthType, kLinkwitzRileyType, kBesselType}) {
        // Orders below 1 design as one first-order section at the cutoff, whatever the type
        // (Linkwitz-Riley included: 0 is even and is held to 1 afterwards).
        const CrossoverDesign firstOrder =
            DesignCrossover(CrossoverKind::HighPass, 500, 1, kButterworthType);
        // Orders down to INT_MIN must also clamp to the first-order design.
        for (int order : {0, -3, INT_MIN}) {
            EXPECT_EQ(DesignCrossover(CrossoverKind::HighPass, 500, order, type), firstOrder)
                << "type " << type << " order " << order;
        }
        const CrossoverDesign eighth = DesignCrossover(CrossoverKind::HighPass, 500, 8, type);
        // Orders past 8, up to INT_MAX, give the eighth-order design of the same type.
        for (int order : {9, 100, INT_MAX}) {
            EXPECT_EQ(DesignCrossover(CrossoverKind::HighPass, 500, order, type), eighth)
                << "type " << type << " order " << order;
        }
    }
}

TEST(CrossoverDesign, UnknownTypeDesignsAsButterworth) {
    // Types outside the three known ones, including 0 and negatives, fall back to Butterworth.
    for (int type : {0, 4, -1, 99}) {
        EXPECT_EQ(DesignCrossover(CrossoverKind::LowPass, 2000, 5, type),
                  DesignCrossover(CrossoverKind::LowPass, 2000, 5, kButterworthType))
            << type;
    }
}

TEST(CrossoverDesign, CutoffHeldWithin22Kilohertz) {
    for (CrossoverKind kind : kKinds) {
        for (int type : {kButterworthType, kLinkwitzRileyType, kBesselType}) {
            SCOPED_TRACE(testing::Message() << kindName(kind) << " type " << type);
            const CrossoverDesign at22k = DesignCrossover(kind, 22000, 8, type);
            // Any cutoff above the limit gives one identical design, whether 23 kHz or 1 GHz.
            EXPECT_EQ(DesignCrossover(kind, 23000, 8, type), DesignCrossover(kind, 1e9, 8, type));
            const CrossoverDesign above = DesignCrossover(kind, 23000, 8, type);
            for (size_t i = 0; i < at22k.size(); ++i) {
                // Held to 22 kHz, the coefficients agree with the 22 kHz design within 1e-12
                // rather than bit for bit.
                EXPECT_NEAR(above[i].q, at22k[i].q, 1e-12);
                EXPECT_NEAR(above[i].r, at22k[i].r, 1e-12);
            }
            // 21 kHz lies below the limit and so is designed at its own cutoff.
            EXPECT_NE(DesignCrossover(kind, 21000, 8, type), at22k);
            // The lower limit, 0.0025 Hz, takes 0 Hz and below.
            EXPECT_EQ(DesignCrossover(kind, 0, 8, type), DesignCrossover(kind, -100, 8, type));
        }
    }
}

// The Butterworth damping of each section, recovered from its pole coefficient:
// q = (2 - d·sin ω) / (2 + d·sin ω).
TEST(CrossoverDesign, ButterworthOrderEightDamping) {
    // Normalised angular frequency of the 1 kHz cutoff at the curve sampling rate.
    const double w = kTwoPi * 1000.0 / kCurveSampleRate;
    const CrossoverDesign d = DesignCrossover(CrossoverKind::HighPass, 1000, 8, kButterworthType);
    // These are 2·cos((2i+1)π/16) for i = 0 to 3, the eighth-order Butterworth damping values,
    // falling section by section.
    const double expected[] = {1.9616, 1.6629, 1.1111, 0.3902};
    for (size_t i = 0; i < d.size(); ++i) {
        // Solves the relation above for d: d = 2(1 - q) / ((1 + q) sin ω).
        const double damping = 2.0 * (1.0 - d[i].q) / ((1.0 + d[i].q) * std::sin(w));
        EXPECT_NEAR(damping, expected[i], 1e-4) << i;
        // All sections share the cutoff, so each r is cos ω.
        EXPECT_DOUBLE_EQ(d[i].r, std::cos(w));
    }
}

TEST(CrossoverDesign, SectionsAreFlooredEachOnTheirOwn) {
    std::vector<double> grid(kCurvePoints);
    BuildLogGrid(kCurveSampleRate, grid);
    std::vector<double> out(grid.size());
    // At 1 Hz every section of a 20 kHz high-pass is far below -80 dB.
    ASSERT_TRUE(
        CrossoverResponseDb(CrossoverKind::HighPass, 20000, 8, kButterworthType, grid, out));
    EXPECT_EQ(out[0], 4 * kFloorDb);
    ASSERT_TRUE(
        CrossoverResponseDb(CrossoverKind::HighPass, 20000, 7, kButterworthType, grid, out));
    // Order 7 is three second-order sections plus one first-order section, four in all, each at
    // the floor.
    EXPECT_EQ(out[0], 4 * kFloorDb);
    ASSERT_TRUE(
        CrossoverResponseDb(CrossoverKind::HighPass, 20000, 1, kButterworthType, grid, out));
    EXPECT_EQ(out[0], kFloorDb);
    // Above -80 dB the response is its own value (index 200 lies near 150 Hz).
    EXPECT_GT(out[200], -80.0);
    EXPECT_LT(out[200], -40.0);
}

TEST(CrossoverDesign, EmptySectionBiquadIsUnity) {
    // A default-constructed section is the empty kind and must evaluate as a pass-through.
    const Biquad b = sectionBiquad(CrossoverKind::LowPass, CrossoverSection{});
    EXPECT_TRUE(b.isUnity());
}

TEST(CrossoverDesign, RejectsShortOutput) {
    const std::array<double, 2> f{100, 200};
    std::array<double, 1> out{7.0};
    // There are two frequencies but only one output slot, so the call fails and leaves the 7.0 in
    // place.
    EXPECT_FALSE(CrossoverResponseDb(CrossoverKind::LowPass, 1000, 2, 1, f, out));
    EXPECT_EQ(out[0], 7.0);
}

}  // namespace
}  // namespace norvane::dsp
