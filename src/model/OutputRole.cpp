/*
 * Holds the fixed table of the 25 output roles and answers lookups on it: a role's row, its
 * mirror, its default crossover and the role for a menu item key. Invalid codes fall back to row
 * 0, the empty role, so lookups never index outside the table. A compile-time check keeps the rows
 * in code order and the mirrors mutual, which direct indexing by code relies on.
 */
#include "model/OutputRole.h"

#include <array>

#include "model/ModelLimits.h"

namespace norvane {
namespace {

using G = RoleGroup;

// Default crossovers by kind of speaker.
constexpr FilterDefault kHpOff{20, 3, 0};
// The off pair sits at the two ends of the 20..20000 Hz range with slope 0. The empty role and
// every full-range role use both of them.
constexpr FilterDefault kLpOff{20000, 3, 0};
constexpr FilterDefault kHpHigh{3400, 3, 2};
constexpr FilterDefault kHpMid{600, 3, 2};
constexpr FilterDefault kLpMid{1900, 3, 2};
constexpr FilterDefault kHpLow{70, 3, 3};
constexpr FilterDefault kLpLow{320, 3, 2};
constexpr FilterDefault kHpMidLow{70, 3, 2};
// The subwoofer filters use type 1, while every other speaker filter uses type 3.
constexpr FilterDefault kHpSub{30, 1, 4};
constexpr FilterDefault kLpSub{50, 1, 2};

// Each row holds code, menu item, group, band bits, mirror, high-pass default, low-pass default
// and button text. Mirrors pair left with right at the same band, for example 1 with 7 and 22 with
// 23. The center rows and the mono subwoofer have mirror 0.
constexpr std::array<OutputRoleInfo, kRoleCount> kRoles = {{
    {0, "output_item_empty", G::None, 0, 0, kHpOff, kLpOff, "${empty}"},
    {1, "output_menu_front_left_high_freq", G::FrontLeft, 4, 7, kHpHigh, kLpOff,
     "${front_left_tweeter}"},
    {2, "output_menu_front_left_mid_freq", G::FrontLeft, 2, 8, kHpMid, kLpMid,
     "${front_left_midrange}"},
    {3, "output_menu_front_left_low_freq", G::FrontLeft, 1, 9, kHpLow, kLpLow,
     "${front_left_woofer}"},
    {4, "output_menu_front_left_mid_high_freq", G::FrontLeft, 6, 10, kHpMid, kLpOff,
     "${front_left_mid_twee}"},
    {5, "output_menu_front_left_mid_low_freq", G::FrontLeft, 3, 11, kHpMidLow, kLpMid,
     "${front_left_mid_woof}"},
    {6, "output_menu_front_left_all_freq", G::FrontLeft, 7, 12, kHpOff, kLpOff,
     "${front_left_full}"},
    {7, "output_menu_front_right_high_freq", G::FrontRight, 4, 1, kHpHigh, kLpOff,
     "${front_right_tweeter}"},
    {8, "output_menu_front_right_mid_freq", G::FrontRight, 2, 2, kHpMid, kLpMid,
     "${front_right_midrange}"},
    {9, "output_menu_front_right_low_freq", G::FrontRight, 1, 3, kHpLow, kLpLow,
     "${front_right_woofer}"},
    {10, "output_menu_front_right_mid_high_freq", G::FrontRight, 6, 4, kHpMid, kLpOff,
     "${front_right_mid_twee}"},
    {11, "output_menu_front_right_mid_low_freq", G::FrontRight, 3, 5, kHpMidLow, kLpMid,
     "${front_right_mid_woof}"},
    {12, "output_menu_front_right_all_freq", G::FrontRight, 7, 6, kHpOff, kLpOff,
     "${front_right_full}"},
    {13, "output_menu_rear_left_high_freq", G::RearLeft, 4, 16, kHpHigh, kLpOff,
     "${rear_left_tweeter}"},
    {14, "output_menu_rear_left_low_freq", G::RearLeft, 1, 17, kHpLow, kLpLow,
     "${rear_left_woofer}"},
    {15, "output_menu_rear_left_all_freq", G::RearLeft, 7, 18, kHpOff, kLpOff, "${rear_left_full}"},
    {16, "output_menu_rear_right_high_freq", G::RearRight, 4, 13, kHpHigh, kLpOff,
     "${rear_right_tweeter}"},
    {17, "output_menu_rear_right_low_freq", G::RearRight, 1, 14, kHpLow, kLpLow,
     "${rear_right_woofer}"},
    {18, "output_menu_rear_right_all_freq", G::RearRight, 7, 15, kHpOff, kLpOff,
     "${rear_right_full}"},
    {19, "output_menu_center_high_freq", G::Center, 4, 0, kHpHigh, kLpOff, "${center_tweeter}"},
    {20, "output_menu_center_low_freq", G::Center, 1, 0, kHpLow, kLpLow, "${center_woofer}"},
    {21, "output_menu_center_all_freq", G::Center, 7, 0, kHpOff, kLpOff, "${center_full}"},
    {22, "output_menu_subwoof_left", G::Subwoofer, 4, 23, kHpSub, kLpSub, "${left_subwoofer_freq}"},
    {23, "output_menu_subwoof_right", G::Subwoofer, 2, 22, kHpSub, kLpSub,
     "${right_subwoofer_freq}"},
    {24, "output_menu_subwoof_low", G::Subwoofer, 7, 0, kHpSub, kLpSub, "${subwoofer_freq}"},
}};

constexpr bool tableIsConsistent() {
    for (int r = 0; r < kRoleCount; ++r) {
        const OutputRoleInfo& info = kRoles[static_cast<size_t>(r)];
        if (info.code != r) return false;
        // Mirror 0 means no partner, so rows without one skip the mutual test. For row 1 with
        // mirror 7, row 7 must point back to 1.
        if (info.mirror != 0 && kRoles[static_cast<size_t>(info.mirror)].mirror != r) return false;
    }
    return true;
}
// Evaluated at compile time, so an edit that breaks either rule stops the build.
static_assert(tableIsConsistent(), "role rows must be in code order and mirrors mutual");

}  // namespace

const OutputRoleInfo& outputRoleInfo(int role) {
    // Invalid codes read row 0. For example, the -1 from roleFromItemKey gives the empty role's
    // row, with no mirror and both filters off.
    return kRoles[validRole(role) ? static_cast<size_t>(role) : 0];
}

Crossover defaultCrossoverFor(int role) {
    const OutputRoleInfo& info = outputRoleInfo(role);
    Crossover c;
    c.hp = CrossoverFilter(info.hp.fs, info.hp.type, info.hp.slope);
    c.lp = CrossoverFilter(info.lp.fs, info.lp.type, info.lp.slope);
    // bpType is set only after both filters are written, because slopeBpType reads their slopes.
    c.bpType = c.slopeBpType();
    return c;
}

int mirrorRole(int role) {
    // Invalid codes read row 0, whose mirror is 0, so they also report no mirror.
    return outputRoleInfo(role).mirror;
}

// Compares whole keys row by row. The -1 for an unknown key is not a valid role, and
// outputRoleInfo maps it to row 0.
int roleFromItemKey(std::string_view itemKey) {
    for (const OutputRoleInfo& info : kRoles) {
        if (info.itemKey == itemKey) return info.code;
    }
    return -1;
}

}  // namespace norvane
