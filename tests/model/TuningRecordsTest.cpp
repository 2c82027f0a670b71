/*
 * Checks TuningRecords: a freshly built record set, the mapping from scene numbers to records, the
 * per-scene bit mask, deep copies of a scene, and how scene names are cut to eight UTF-16 units
 * and zero-filled.
 */
#include <gtest/gtest.h>

#include <memory>

#include "model/TuningRecords.h"

namespace norvane {
namespace {

class TuningRecordsTest : public ::testing::Test {
protected:
    // Each test gets a fresh, default-constructed record set on the heap and reaches it through
    // the plain reference r.
    std::unique_ptr<TuningRecords> owned = std::make_unique<TuningRecords>();
    TuningRecords& r = *owned;
};

TEST_F(TuningRecordsTest, ConstructedReset) {
    const auto fresh = std::make_unique<TuningModel>();
    EXPECT_TRUE(r.currentProfile == *fresh);
    for (const TuningModel& scene : r.sceneArray) EXPECT_TRUE(scene == *fresh);
    for (const SceneName& name : r.sceneName) EXPECT_EQ(name, SceneName{});
    EXPECT_EQ(r.sceneValidMask, 0);
}

TEST_F(TuningRecordsTest, SceneNumberAddressesRecord) {
    EXPECT_EQ(r.record(0), &r.currentProfile);
    EXPECT_EQ(r.record(1), &r.sceneArray[0]);
    EXPECT_EQ(r.record(10), &r.sceneArray[9]);
    // Numbers below 0 or above 10 have no record and give null, and so does the const overload.
    for (int bad : {-1, 11, 255}) EXPECT_EQ(r.record(bad), nullptr) << bad;
    const TuningRecords& cr = r;
    EXPECT_EQ(cr.record(4), &r.sceneArray[3]);
    EXPECT_EQ(cr.record(11), nullptr);
}

TEST_F(TuningRecordsTest, SceneValidMask) {
    // Scene s is bit s - 1, so bits 0, 2 and 9 mark scenes 1, 3 and 10.
    r.sceneValidMask = 0b1000000101;  // scenes 1, 3 and 10
    for (int s = 1; s <= 10; ++s) EXPECT_EQ(r.sceneHasData(s), s == 1 || s == 3 || s == 10) << s;
    // Even with every bit set, scene numbers outside 1..10 still report no data.
    r.sceneValidMask = -1;
    for (int bad : {0, -1, 11, 40}) EXPECT_FALSE(r.sceneHasData(bad)) << bad;
}

TEST_F(TuningRecordsTest, SceneCopyIsIndependent) {
    r.currentProfile.eqArray(3)[7].eqGain = 6.0f;
    r.currentProfile.channels[3].crossover.hp.setSlope(4);
    // Assigning copies the whole model, so later edits of the current profile must not reach the
    // scene.
    r.sceneArray[2] = r.currentProfile;
    r.currentProfile.eqArray(3)[7].eqGain = -6.0f;
    EXPECT_EQ(r.sceneArray[2].eqArray(3)[7].eqGain, 6.0f);
    EXPECT_EQ(r.sceneArray[2].channels[3].crossover.hp.slope(), 4);
}

TEST(SceneName, CutToEightUnitsAndZeroFilled) {
    const struct {
        std::u16string in, stored;
    } cases[] = {
        {u"", u""},
        {u"Club", u"Club"},
        {u"12345678", u"12345678"},
        {u"123456789", u"12345678"},
        {u"\u73b0\u573a", u"\u73b0\u573a"},
        // A surrogate pair that would be cut in half is left out whole.
        {u"1234567\U0001F3B5", u"1234567"},
        {u"123456\U0001F3B5", u"123456\U0001F3B5"},
    };
    for (const auto& c : cases) {
        const SceneName name = makeSceneName(c.in);
        EXPECT_EQ(sceneNameText(name), c.stored);
        // Every unit after the stored text, up to the name's fixed size, must be zero.
        for (size_t i = c.stored.size(); i < name.size(); ++i) EXPECT_EQ(name[i], 0) << i;
    }
}

}  // namespace
}  // namespace norvane
