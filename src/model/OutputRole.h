#pragma once
// Speaker roles of the output channels: the menu item of each role, its speaker group, its band
// bits, the role of the same speaker on the other side, and the crossover an output gets when
// it takes the role.

#include <cstdint>
#include <string_view>

#include "model/Crossover.h"

namespace norvane {

enum class OutputRole : int32_t {
    Empty = 0,
    FrontLeftHigh = 1,
    FrontLeftMid = 2,
    FrontLeftLow = 3,
    FrontLeftMidHigh = 4,
    FrontLeftMidLow = 5,
    FrontLeftFull = 6,
    FrontRightHigh = 7,
    FrontRightMid = 8,
    FrontRightLow = 9,
    FrontRightMidHigh = 10,
    FrontRightMidLow = 11,
    FrontRightFull = 12,
    RearLeftHigh = 13,
    RearLeftLow = 14,
    RearLeftFull = 15,
    RearRightHigh = 16,
    RearRightLow = 17,
    RearRightFull = 18,
    CenterHigh = 19,
    CenterLow = 20,
    CenterFull = 21,
    SubwooferLeft = 22,
    SubwooferRight = 23,
    SubwooferMono = 24,
};

enum class RoleGroup : uint8_t {
    None,
    FrontLeft,
    FrontRight,
    RearLeft,
    RearRight,
    Center,
    Subwoofer
};

// Band bits of a role, used by the availability check.
inline constexpr uint8_t kBandHigh = 4;
inline constexpr uint8_t kBandMid = 2;
inline constexpr uint8_t kBandLow = 1;

struct FilterDefault {
    int32_t fs;
    int32_t type;
    int32_t slope;
};

struct OutputRoleInfo {
    int32_t code;
    std::string_view itemKey;  // item of the output menu
    RoleGroup group;
    uint8_t bits;
    int32_t mirror;  // 0 = no mirror
    FilterDefault hp;
    FilterDefault lp;
    std::string_view buttonText;  // ${key} shown on the output's role button
};

// The row of `role`; a code outside 0..24 gives the row of role 0.
const OutputRoleInfo& outputRoleInfo(int role);

// The crossover an output gets when it takes `role` (a code outside 0..24 counts as 0): both
// filters written through the rules, bpType from the two slopes.
Crossover defaultCrossoverFor(int role);

// The role of the same speaker on the other side, 0 for roles without one (and for codes
// outside 0..24).
int mirrorRole(int role);

// The role whose menu item is `itemKey`, or -1.
int roleFromItemKey(std::string_view itemKey);

}  // namespace norvane
