/*
 * Checks the rules CrossoverFilter applies to frequency, type, slope and bypass, and the per-role
 * defaults from defaultCrossoverFor. The setters clamp fs to 20..20000, turn any type outside 1..3
 * into 1, floor the slope at 0 and set bypass to 1 exactly when the slope is 0; setBypass alone
 * leaves the slope as it is. The constructor goes through the same rules. restore applies the
 * ranges too but keeps the stored bypass, even when it disagrees with the slope.
 */
#include <gtest/gtest.h>

#include "model/Crossover.h"
#include "model/OutputRole.h"

namespace norvane {
namespace {

// Expected fields of one filter in fs, type, slope, bypass order, so each case fits in a brace
// list.
struct Fb {
    int32_t fs, type, slope, bypass;
};

// Compares each field separately, so a failure names the field that differs.
void expectFilter(const CrossoverFilter& f, Fb want) {
    EXPECT_EQ(f.fs(), want.fs);
    EXPECT_EQ(f.type(), want.type);
    EXPECT_EQ(f.slope(), want.slope);
    EXPECT_EQ(f.bypass(), want.bypass);
}

TEST(CrossoverFilter, FreshPairIsOpenAndBypassed) {
    const Crossover c;
    EXPECT_EQ(c.bpType, 0);
    // A default Crossover has both filters bypassed with slope 0 and type 1: the high-pass at the
    // bottom of the range and the low-pass at the top.
    expectFilter(c.hp, {20, 1, 0, 1});
    expectFilter(c.lp, {20000, 1, 0, 1});
}

TEST(CrossoverFilter, FrequencyOutsideRangeTakesTheNearestLimit) {
    const struct {
        int32_t in, stored;
    } cases[] = {{25000, 20000}, {20001, 20000}, {19, 20},       {0, 20},
                 {-100, 20},     {20, 20},       {20000, 20000}, {1000, 1000}};
    // Both limits are inclusive: 20 and 20000 are kept, 19 becomes 20, 20001 becomes 20000, and
    // zero or negative values become 20.
    for (const auto& c : cases) {
        CrossoverFilter f(500, 2, 3);
        f.setFs(c.in);
        EXPECT_EQ(f.fs(), c.stored) << "fs " << c.in;
        EXPECT_EQ(f.slope(), 3);  // other values untouched
        EXPECT_EQ(f.type(), 2);
    }
}

TEST(CrossoverFilter, TypeOutsideRangeBecomesButterworth) {
    const struct {
        int32_t in, stored;
    } cases[] = {{0, 1}, {4, 1}, {-1, 1}, {1, 1}, {2, 2}, {3, 3}};
    // Only 1, 2 and 3 are kept, and 0, 4 and -1 become 1. Writing 1 over a type-3 filter shows
    // that the write takes place.
    for (const auto& c : cases) {
        CrossoverFilter f(500, 3, 3);
        f.setType(c.in);
        EXPECT_EQ(f.type(), c.stored) << "type " << c.in;
    }
}

TEST(CrossoverFilter, SlopeSetsBypass) {
    const struct {
        int32_t in, slope, bypass;
    } cases[] = {{-3, 0, 1}, {0, 0, 1}, {1, 1, 0}, {4, 4, 0}, {8, 8, 0}};
    // A negative slope is stored as 0. Slope 0 forces bypass 1, and any positive slope forces
    // bypass 0.
    for (const auto& c : cases) {
        // Start from the opposite bypass so that a slope write that forgets it shows.
        CrossoverFilter f(500, 1, c.bypass ? 2 : 0);
        f.setSlope(c.in);
        EXPECT_EQ(f.slope(), c.slope) << "slope " << c.in;
        EXPECT_EQ(f.bypass(), c.bypass) << "slope " << c.in;
    }
}

TEST(CrossoverFilter, BypassAloneLeavesSlope) {
    // setBypass moves only the flag: slope 4 stays in both directions, so a filter can be bypassed
    // yet keep its slope.
    CrossoverFilter f(500, 1, 4);
    f.setBypass(1);
    expectFilter(f, {500, 1, 4, 1});
    f.setBypass(0);
    expectFilter(f, {500, 1, 4, 0});
}

TEST(CrossoverFilter, ConstructorGoesThroughRules) {
    // 25000 clamps to 20000, type 7 becomes 1, and slope -2 becomes 0 with bypass 1. The second
    // filter shows slope 4 giving bypass 0.
    expectFilter(CrossoverFilter(25000, 7, -2), {20000, 1, 0, 1});
    expectFilter(CrossoverFilter(80, 2, 4), {80, 2, 4, 0});
}

TEST(CrossoverFilter, RestoreKeepsStoredBypassButRanges) {
    // A stored filter may be switched on with slope 0; that pairing survives.
    expectFilter(CrossoverFilter::restore(80, 2, 0, 0), {80, 2, 0, 0});
    expectFilter(CrossoverFilter::restore(80, 2, 3, 1), {80, 2, 3, 1});
    // Out-of-range values still cannot enter a record.
    expectFilter(CrossoverFilter::restore(0, 9, -1, 0), {20, 1, 0, 0});
}

TEST(DefaultCrossover, FollowsRoleTable) {
    const struct {
        int role;
        int32_t bpType;
        Fb hp, lp;
    } cases[] = {
        {0, 0, {20, 3, 0, 1}, {20000, 3, 0, 1}},
        {1, 1, {3400, 3, 2, 0}, {20000, 3, 0, 1}},
        {3, 3, {70, 3, 3, 0}, {320, 3, 2, 0}},
        {6, 0, {20, 3, 0, 1}, {20000, 3, 0, 1}},
        {11, 3, {70, 3, 2, 0}, {1900, 3, 2, 0}},
        {22, 3, {30, 1, 4, 0}, {50, 1, 2, 0}},
        {24, 3, {30, 1, 4, 0}, {50, 1, 2, 0}},
        // Codes outside 0..24 get the crossover of role 0.
        {30, 0, {20, 3, 0, 1}, {20000, 3, 0, 1}},
        {-1, 0, {20, 3, 0, 1}, {20000, 3, 0, 1}},
        {25, 0, {20, 3, 0, 1}, {20000, 3, 0, 1}},
    };
    // Role 0's pair differs from a default-constructed Crossover only in type, 3 instead of 1.
    // Role 6 and every out-of-range code share that open, bypassed pair.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.role);
        const Crossover x = defaultCrossoverFor(c.role);
        EXPECT_EQ(x.bpType, c.bpType);
        expectFilter(x.hp, c.hp);
        expectFilter(x.lp, c.lp);
    }
}

}  // namespace
}  // namespace norvane
