// Values of a profile that the amplifier cannot take: each is brought into its range and
// noted; a role or secondary source that does not exist refuses the record.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "model/ProfileFit.h"

namespace norvane {
namespace {

// Each case changes one field of a freshly built record, fits it under the label "live", then
// checks the corrected value and the exact list of notes. Channels and bands are counted from one
// in the notes (channel index 2 is "channel 3", band index 4 is "band 5"), while sources keep
// their index (source 5, source 0).
TEST(ProfileFit, ValuesComeIntoTheAmplifiersRangesAndAreNoted) {
    using Edit = std::function<void(TuningModel&)>;
    using Check = std::function<void(const TuningModel&)>;
    // The cases cover a NaN band gain, which lands on -18, and a main volume of -5, the reset
    // value, which is already in range and must pass unchanged with no note.
    const struct {
        const char* what;
        Edit edit;
        Check check;
        const char* note;  // empty: nothing changes
    } cases[] = {
        {"a negative delay", [](TuningModel& m) { m.channels[2].delay = -15.0f; },
         [](const TuningModel& m) { EXPECT_EQ(m.channels[2].delay, 0.0f); },
         "live: channel 3 delay -15 -> 0"},
        {"a gain above 0 dB", [](TuningModel& m) { m.channels[0].gain = 60.0f; },
         [](const TuningModel& m) { EXPECT_EQ(m.channels[0].gain, 0.0f); },
         "live: channel 1 gain 60 -> 0"},
        {"a negative frequency", [](TuningModel& m) { m.eqArray(1)[4].freq = -1000; },
         [](const TuningModel& m) { EXPECT_EQ(m.eqArray(1)[4].freq, 20); },
         "live: channel 2 band 5 frequency -1000 -> 20"},
        {"a negative Q", [](TuningModel& m) { m.eqArray(0)[0].eqFactor = -5.0f; },
         [](const TuningModel& m) { EXPECT_EQ(m.eqArray(0)[0].eqFactor, 0.5f); },
         "live: channel 1 band 1 Q -5 -> 0.5"},
        {"a NaN band gain", [](TuningModel& m) { m.eqArray(0)[3].eqGain = std::nanf(""); },
         [](const TuningModel& m) { EXPECT_EQ(m.eqArray(0)[3].eqGain, -18.0f); },
         "live: channel 1 band 4 gain nan -> -18"},
        {"a mixer level", [](TuningModel& m) { m.inputMixVolume[5][1][3] = 250; },
         [](const TuningModel& m) { EXPECT_EQ(m.inputMixVolume[5][1][3], 100); },
         "live: source 5 input 2 level on channel 4 250 -> 100"},
        {"a secondary gain", [](TuningModel& m) { m.csmViceGain[0][0] = 50; },
         [](const TuningModel& m) { EXPECT_EQ(m.csmViceGain[0][0], 16); },
         "live: source 0 input 1 secondary gain 50 -> 16"},
        {"the reset main volume stays", [](TuningModel& m) { m.mainVolume = -5; },
         [](const TuningModel& m) { EXPECT_EQ(m.mainVolume, -5); }, ""},
        {"a main volume above the top", [](TuningModel& m) { m.mainVolume = 99; },
         [](const TuningModel& m) { EXPECT_EQ(m.mainVolume, 40); }, "live: main volume 99 -> 40"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh record per case keeps one case's edit from reaching the next.
        auto m = std::make_unique<TuningModel>();
        c.edit(*m);
        std::vector<std::string> notes;
        // Clamping alone still counts as success: the call returns true and appends one note per
        // changed value, prefixed by the label passed in.
        ASSERT_TRUE(FitToDeviceRanges(*m, "live", notes));
        c.check(*m);
        // The first character tells the two cases apart, so an empty note string expects the value
        // to be left alone and nothing noted.
        if (*c.note) {
            EXPECT_EQ(notes, std::vector<std::string>{c.note});
        } else {
            EXPECT_TRUE(notes.empty());
        }
    }
}

// Roles exist only as codes 0..24, so each code here fails the whole record with exactly one note,
// which names the channel from one (outputs[4] is "channel 5") and carries the caller's label.
TEST(ProfileFit, RolesAndSecondarySourcesThatDoNotExistRefuseTheRecord) {
    for (int role : {-1, -2, -100, 25}) {
        auto m = std::make_unique<TuningModel>();
        m->outputs[4] = role;
        std::vector<std::string> notes;
        EXPECT_FALSE(FitToDeviceRanges(*m, "scene 2", notes)) << role;
        ASSERT_EQ(notes.size(), 1u);
        EXPECT_EQ(notes[0], "scene 2: channel 5 role " + std::to_string(role) + " does not exist");
    }
    auto m = std::make_unique<TuningModel>();
    // Secondary source 10 lies past the reset value 9 and past the source table, which ends at 8;
    // only the refusal is checked here.
    m->csmViceSource[2][1] = 10;
    std::vector<std::string> notes;
    EXPECT_FALSE(FitToDeviceRanges(*m, "live", notes));
}

}  // namespace
}  // namespace norvane
