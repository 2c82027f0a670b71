/*
 * Tests the fixed tables for output roles and input sources, and the TuningModel queries built on
 * them. mirrorRole pairs left and right role codes, outputRoleInfo and roleFromItemKey map roles
 * 0..24 to item keys and back, and inputSourceInfo describes source codes 0..8. roleAvailable,
 * roleInUse and isLinkable depend on the six role codes in outputs, which the withRoles helper
 * sets on an otherwise reset record.
 */
#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>

#include "model/InputSource.h"
#include "model/OutputRole.h"
#include "model/TuningModel.h"

namespace norvane {
namespace {

// Left roles 1..6 pair with 7..12, 13..15 with 16..18, and 22 with 23, both ways. The codes 0,
// 19..21 and 24 have no partner, and neither do codes outside 0..24; all of these give 0.
TEST(OutputRoleTable, MirrorPairs) {
    for (int r = 1; r <= 6; ++r) {
        EXPECT_EQ(mirrorRole(r), r + 6);
        EXPECT_EQ(mirrorRole(r + 6), r);
    }
    for (int r = 13; r <= 15; ++r) {
        EXPECT_EQ(mirrorRole(r), r + 3);
        EXPECT_EQ(mirrorRole(r + 3), r);
    }
    EXPECT_EQ(mirrorRole(22), 23);
    EXPECT_EQ(mirrorRole(23), 22);
    for (int r : {0, 19, 20, 21, 24, -1, 25, 30}) EXPECT_EQ(mirrorRole(r), 0) << r;
}

// All 25 roles are walked: the set reaching size 25 shows that no two roles share a key, and
// roleFromItemKey must invert outputRoleInfo for each. A key that names a group rather than a
// role, or an empty key, gives -1.
TEST(OutputRoleTable, ItemKeysNameOneRoleEach) {
    std::set<std::string> keys;
    for (int r = 0; r <= 24; ++r) {
        const std::string_view key = outputRoleInfo(r).itemKey;
        keys.insert(std::string(key));
        EXPECT_EQ(roleFromItemKey(key), r) << key;
    }
    EXPECT_EQ(keys.size(), 25u);
    EXPECT_EQ(roleFromItemKey("output_menu_front_left_all_freq"), 6);
    EXPECT_EQ(roleFromItemKey("output_menu_subwoof_low"), 24);
    EXPECT_EQ(roleFromItemKey("output_menu_front_left"), -1);  // a group item, not a role
    EXPECT_EQ(roleFromItemKey(""), -1);
}

// One row per source code holds its item key, input count, whether it is offered in the selector
// and whether secondary mixing is allowed. Codes outside 0..8 have no entry and count 0 inputs; an
// unlisted key gives -1.
TEST(InputSourceTable, Columns) {
    const struct {
        int code;
        const char* key;
        int inputs;
        bool offered, vice;
    } cases[] = {
        {0, "source_opt", 2, true, true},   {1, "source_coax", 0, false, false},
        {2, "source_bt", 2, true, true},    {3, "source_aux", 2, true, false},
        {4, "source_low", 0, false, false}, {5, "source_hi", 4, true, false},
        {6, "source_dmp", 0, false, false}, {7, "source_udp", 0, false, true},
        {8, "source_scp", 0, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        const InputSourceInfo* info = inputSourceInfo(c.code);
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->itemKey, c.key);
        EXPECT_EQ(info->inputCount, c.inputs);
        EXPECT_EQ(sourceInputCount(c.code), c.inputs);
        EXPECT_EQ(info->offeredInSelector, c.offered);
        EXPECT_EQ(info->viceMixing, c.vice);
        EXPECT_EQ(sourceFromItemKey(c.key), c.code);
    }
    for (int bad : {-1, 9, 81}) {
        EXPECT_EQ(inputSourceInfo(bad), nullptr);
        EXPECT_EQ(sourceInputCount(bad), 0);
    }
    EXPECT_EQ(sourceFromItemKey("source_usb"), -1);
}

// Roles of outputs 1..6 for the record-level checks below.
TuningModel withRoles(std::array<int32_t, 6> roles) {
    // Every field except outputs keeps its reset value.
    TuningModel m;
    m.outputs = roles;
    return m;
}

// roleAvailable asks whether role may go to output forOutput, given the roles held by the other
// outputs. For example, with role 5 held elsewhere, role 1 is still free, but role 4 blocks it
// because both use the high band bit. Role 24 and either of 22 or 23 exclude each other, while 22
// and 23 coexist. The output's own role is skipped, but an index outside 0..5 skips nothing. Role
// 0 is always free, unknown codes are never free, and unknown codes held elsewhere block nothing.
TEST(RoleAvailability, GroupAndBandBits) {
    const struct {
        const char* what;
        std::array<int32_t, 6> roles;
        int role, forOutput;
        bool available;
    } cases[] = {
        {"full range excludes the tweeter", {0, 6, 0, 0, 0, 0}, 1, 0, false},
        {"tweeter and mid-low coexist", {0, 5, 0, 0, 0, 0}, 1, 0, true},
        {"tweeter and mid-high share the high bit", {0, 4, 0, 0, 0, 0}, 1, 0, false},
        {"full range wanted beside a woofer", {0, 3, 0, 0, 0, 0}, 6, 0, false},
        {"other groups do not matter", {0, 12, 15, 18, 21, 24}, 6, 0, true},
        {"the output's own role does not count", {6, 0, 0, 0, 0, 0}, 1, 0, true},
        {"the same role on another output", {6, 0, 0, 0, 0, 0}, 6, 1, false},
        {"subwoofer left and right coexist", {0, 0, 0, 0, 22, 0}, 23, 5, true},
        {"mono subwoofer excludes left", {0, 0, 0, 0, 22, 0}, 24, 5, false},
        {"mono subwoofer excludes right", {0, 0, 0, 0, 0, 23}, 24, 4, false},
        {"left subwoofer beside mono", {0, 0, 0, 0, 24, 0}, 22, 5, false},
        {"rear tweeter beside rear woofer", {0, 0, 14, 0, 0, 0}, 13, 3, true},
        {"center full beside center tweeter", {0, 0, 0, 0, 19, 0}, 21, 0, false},
        {"empty role always available", {6, 12, 15, 18, 22, 23}, 0, 2, true},
        {"unknown roles held elsewhere are ignored", {0, 30, -4, 0, 0, 0}, 6, 0, true},
        {"unknown role is never available", {0, 0, 0, 0, 0, 0}, 30, 0, false},
        {"an index outside 0..5 checks all six", {6, 0, 0, 0, 0, 0}, 1, 9, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(withRoles(c.roles).roleAvailable(c.role, c.forOutput), c.available) << c.what;
    }
}

// Reset roles are {6, 12, 15, 18, 22, 23}, so full range front left sits on output 0 and both
// subwoofer sides are taken.
TEST(RoleAvailability, ResetRolesLeaveFreeRoles) {
    const TuningModel m;
    EXPECT_TRUE(m.roleAvailable(19, 0));   // center is unused
    EXPECT_FALSE(m.roleAvailable(1, 1));   // front left full range sits on output 1
    EXPECT_TRUE(m.roleAvailable(1, 0));    // ... unless output 1 is the one choosing
    EXPECT_FALSE(m.roleAvailable(24, 0));  // subwoofer left and right are taken
}

// With the reset roles, exactly the six held codes report in use; 0, free roles and unknown codes
// do not.
TEST(RoleInUse, AnyOutput) {
    const TuningModel m;
    for (int r : {6, 12, 15, 18, 22, 23}) EXPECT_TRUE(m.roleInUse(r)) << r;
    for (int r : {0, 1, 24, 30, -1}) EXPECT_FALSE(m.roleInUse(r)) << r;
}

// A record is linkable when some output holds a role whose mirror is held by a different output. A
// role repeated on two outputs, role 24 and the center roles have no mirror, so they never make a
// record linkable.
TEST(Linkability, MirrorHeldByAnotherOutput) {
    const struct {
        const char* what;
        std::array<int32_t, 6> roles;
        bool linkable;
    } cases[] = {
        {"reset roles", {6, 12, 15, 18, 22, 23}, true},
        {"all empty", {0, 0, 0, 0, 0, 0}, false},
        {"empty and center roles", {19, 20, 21, 0, 19, 0}, false},
        {"one front pair", {0, 0, 0, 1, 0, 7}, true},
        {"one rear pair", {16, 0, 0, 0, 13, 0}, true},
        {"subwoofer pair", {0, 0, 0, 0, 23, 22}, true},
        {"left roles only", {1, 2, 3, 13, 14, 22}, false},
        {"left and right of different bands", {1, 8, 0, 0, 0, 0}, false},
        {"mono subwoofer twice", {24, 24, 0, 0, 0, 0}, false},
        {"same left role twice", {6, 6, 0, 0, 0, 0}, false},
        {"unknown codes", {30, 31, -1, 25, 0, 0}, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(withRoles(c.roles).isLinkable(), c.linkable) << c.what;
    }
}

}  // namespace
}  // namespace norvane
