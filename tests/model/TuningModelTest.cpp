/*
 * Tests TuningModel's reset values, resetToDefaults, the equalizer row accessors, copyOutputConfig
 * and copying of the record. scramble moves every field away from its reset value, so a reset that
 * skips a field or a copy that takes one too many shows up. Each output has a 31-band equalizer
 * row reached through eqArray, and the copy tests check that these rows stay inside the record
 * that owns them. The fixture keeps the record in a unique_ptr and lets tests use it through the
 * reference m.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "app/Log.h"
#include "model/TuningModel.h"

namespace norvane {
namespace {

// Every value a record can hold set away from its reset value, so a reset that forgets a field
// (or a copy that takes one too many) shows.
void scramble(TuningModel& m) {
    m.model = 77;
    m.mainVersion = 1;
    m.slaveVersion = 45;
    m.source = 5;
    m.mainVolume = 33;
    m.subVolume = 4;
    m.scene = 3;
    m.mainVolumeMute = 1;
    m.ampOn = 0;
    m.channelCount = 2;
    // All six channels get the same values; the bands are set unlike their reset form {0, 5.8,
    // frequency, true}.
    for (int c = 0; c < kOutputCount; ++c) {
        OutputChannel& ch = m.channels[c];
        ch.eqSize = 11;
        ch.gain = -12.0f;
        ch.mute = 1;
        ch.delay = 3.5f;
        ch.phase = 1;
        ch.bypass = false;
        ch.crossover.bpType = 2;
        ch.crossover.hp = CrossoverFilter(100, 2, 6);
        ch.crossover.lp = CrossoverFilter(9000, 3, 1);
        for (EqBand& b : m.eqArray(c)) b = EqBand{6.0f, 1.0f, 999, false};
    }
    for (auto& bySource : m.inputs) bySource.fill(15);
    for (auto& bySource : m.inputMixVolume)
        for (auto& bySlot : bySource) bySlot.fill(5);
    for (auto& bySource : m.inputMixPhase)
        for (auto& bySlot : bySource) bySlot.fill(1);
    for (auto& s : m.csmViceSource) s.fill(2);
    for (auto& s : m.csmViceCh) s.fill(1);
    for (auto& s : m.csmViceGain) s.fill(-7);
    // A left and right pair on outputs 0 and 1, a rear pair on 2 and 3, and the mono subwoofer,
    // each with partner indices in linkOutputs.
    m.outputs = {1, 7, 13, 16, 24, 0};
    m.linkOutputs = {1, 0, 3, 2, -1, -1};
    m.syncRefSlider.fill(30);
    m.syncRefGain.fill(-8.0f);
    m.showChEqualizer.fill(1);
    m.currChannel = 4;
    m.linkMode = 1;
    m.lockMode = 1;
    m.noiseThreshold = -40;
    m.powerOffDelay = 2000;
    // The last two values, 9 and 10, land in bass and treble, which reset keeps.
    m.karaoke = Karaoke{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    m.compressor.compBypass.fill(0);
    m.compressor.compNoise.fill(1.0f);
    m.compressor.compRatio.fill(2.0f);
    m.compressor.compAttackTime.fill(3);
    m.compressor.compReleaseTime.fill(4);
    m.compressor.compSoftKnee.fill(5.0f);
}

// Tests reach the record through m, which refers to the object owned by owned.
class TuningModelTest : public ::testing::Test {
protected:
    std::unique_ptr<TuningModel> owned = std::make_unique<TuningModel>();
    TuningModel& m = *owned;
};

// Reset roles follow the six outputs in order, linkOutputs holds -1 on every output and the
// compressor starts bypassed on each channel.
TEST_F(TuningModelTest, ResetScalarsAndDeviceReports) {
    EXPECT_EQ(m.model, -1);
    EXPECT_EQ(m.mainVersion, -1);
    EXPECT_EQ(m.slaveVersion, -1);
    EXPECT_EQ(m.source, 0);
    EXPECT_EQ(m.mainVolume, -5);
    EXPECT_EQ(m.subVolume, 0);
    EXPECT_EQ(m.scene, 0);
    EXPECT_EQ(m.mainVolumeMute, 0);
    EXPECT_EQ(m.ampOn, 1);
    EXPECT_EQ(m.channelCount, 6);
    EXPECT_EQ(m.currChannel, 0);
    EXPECT_EQ(m.linkMode, 0);
    EXPECT_EQ(m.lockMode, 0);
    EXPECT_EQ(m.noiseThreshold, -60);
    EXPECT_EQ(m.powerOffDelay, 0);
    EXPECT_EQ(m.outputs, (std::array<int32_t, 6>{6, 12, 15, 18, 22, 23}));
    EXPECT_EQ(m.linkOutputs, (std::array<int32_t, 6>{-1, -1, -1, -1, -1, -1}));
    EXPECT_EQ(m.syncRefSlider, (std::array<int32_t, 6>{1, 1, 1, 1, 1, 1}));
    EXPECT_EQ(m.syncRefGain, (std::array<float, 6>{1, 1, 1, 1, 1, 1}));
    EXPECT_EQ(m.showChEqualizer, (std::array<int32_t, 6>{}));
    EXPECT_EQ(m.karaoke, (Karaoke{0, 60, 60, 0, 0, 0, 0, 0, 0, 0}));
    for (int c = 0; c < kOutputCount; ++c) {
        SCOPED_TRACE(c);
        EXPECT_EQ(m.compressor.compBypass[c], 1);
        EXPECT_EQ(m.compressor.compNoise[c], 23.0f);
        EXPECT_EQ(m.compressor.compRatio[c], 100.0f);
        EXPECT_EQ(m.compressor.compAttackTime[c], 1000);
        EXPECT_EQ(m.compressor.compReleaseTime[c], 30000);
        EXPECT_EQ(m.compressor.compSoftKnee[c], 24.0f);
    }
}

// Sources 4 and 5 get input masks {1, 2, 4, 8, 3, 3} and the other sources {1, 2, 1, 2, 3, 3}. In
// each slot the mixer has 100 on the first four channels and 75 on the last two, and every
// secondary source is 9, a code with no InputSourceInfo entry.
TEST_F(TuningModelTest, ResetInputsAndMixer) {
    using Masks = std::array<int32_t, 6>;
    for (int s = 0; s < kSourceCount; ++s) {
        SCOPED_TRACE(s);
        const bool fourInputs = s == 4 || s == 5;
        EXPECT_EQ(m.inputs[s], fourInputs ? (Masks{1, 2, 4, 8, 3, 3}) : (Masks{1, 2, 1, 2, 3, 3}));
        for (int i = 0; i < kInputSlots; ++i) {
            EXPECT_EQ(m.inputMixVolume[s][i], (Masks{100, 100, 100, 100, 75, 75}));
            EXPECT_EQ(m.inputMixPhase[s][i], (Masks{}));
            EXPECT_EQ(m.csmViceSource[s][i], 9);
            EXPECT_EQ(m.csmViceCh[s][i], 0);
            EXPECT_EQ(m.csmViceGain[s][i], 0);
        }
    }
}

// The reset crossover depends on the role. Output 4 holds subwoofer left and gets bpType 3 with
// both filters active, while output 0 holds front left full range and gets bpType 0 with both
// filters at slope 0 and bypassed. Every row spans 20 Hz at band 0, 1000 Hz at band 17 and 20000
// Hz at band 30.
TEST_F(TuningModelTest, ResetChannelsFollowTheirRoles) {
    const OutputChannel& sub = m.channels[4];  // subwoofer left
    EXPECT_EQ(m.outputs[4], 22);
    EXPECT_EQ(sub.crossover.bpType, 3);
    EXPECT_EQ(sub.crossover.hp, CrossoverFilter(30, 1, 4));
    EXPECT_EQ(sub.crossover.lp, CrossoverFilter(50, 1, 2));
    EXPECT_EQ(sub.crossover.hp.bypass(), 0);
    EXPECT_EQ(sub.crossover.lp.bypass(), 0);

    const OutputChannel& front = m.channels[0];  // front left full range
    EXPECT_EQ(m.outputs[0], 6);
    EXPECT_EQ(front.crossover.bpType, 0);
    EXPECT_EQ(front.crossover.hp.slope(), 0);
    EXPECT_EQ(front.crossover.lp.slope(), 0);
    EXPECT_EQ(front.crossover.hp.bypass(), 1);
    EXPECT_EQ(front.crossover.lp.bypass(), 1);

    for (int c = 0; c < kOutputCount; ++c) {
        SCOPED_TRACE(c);
        const OutputChannel& ch = m.channels[c];
        EXPECT_EQ(ch.eqSize, 31);
        EXPECT_EQ(ch.gain, 0.0f);
        EXPECT_EQ(ch.mute, 0);
        EXPECT_EQ(ch.delay, 0.0f);
        EXPECT_EQ(ch.phase, 0);
        EXPECT_TRUE(ch.bypass);
        const auto row = m.eqArray(c);
        ASSERT_EQ(row.size(), 31u);
        EXPECT_EQ(row[0], (EqBand{0.0f, 5.8f, 20, true}));
        EXPECT_EQ(row[17], (EqBand{0.0f, 5.8f, 1000, true}));
        EXPECT_EQ(row[30], (EqBand{0.0f, 5.8f, 20000, true}));
    }
}

// resetToDefaults keeps syncChannels, the karaoke bass and treble, and the response curves, and
// resets everything else.
TEST_F(TuningModelTest, ResetRestoresAFreshRecordAndKeepsWhatItMust) {
    scramble(m);
    m.syncChannels = {1, 0, 1, 0, 0, 1};
    m.responseCurves[2].curveGain[100] = -3.0;
    m.resetToDefaults();

    // What reset keeps.
    EXPECT_EQ(m.syncChannels, (std::array<int32_t, 6>{1, 0, 1, 0, 0, 1}));
    EXPECT_EQ(m.karaoke.bass, 9);
    EXPECT_EQ(m.karaoke.treble, 10);
    EXPECT_EQ(m.responseCurves[2].curveGain[100], -3.0);

    // Everything else equals a freshly built record.
    auto fresh = std::make_unique<TuningModel>();
    // Putting the kept fields on the fresh record lets one equality check cover all remaining
    // fields. The rows are also compared band by band through eqArray.
    fresh->syncChannels = m.syncChannels;
    fresh->karaoke.bass = 9;
    fresh->karaoke.treble = 10;
    fresh->responseCurves = m.responseCurves;
    EXPECT_TRUE(m == *fresh);
    for (int c = 0; c < kOutputCount; ++c) {
        EXPECT_TRUE(std::ranges::equal(m.eqArray(c), fresh->eqArray(c))) << c;
    }
}

// Channels 0..5 map to their own 31-band row, and channels 6 and 7 get an empty span. Other
// indices, such as -1, 8 and 1000, fall back to row 0, while eqArray itself gives an empty span
// for 6 and -1.
TEST_F(TuningModelTest, EqArrayForMapsChannelToRow) {
    const struct {
        int channel;
        int row;  // -1 = no row
    } cases[] = {{0, 0}, {1, 1}, {3, 3}, {5, 5}, {6, -1}, {7, -1}, {-1, 0}, {8, 0}, {1000, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.channel);
        const auto row = m.eqArrayFor(c.channel);
        if (c.row < 0) {
            EXPECT_TRUE(row.empty());
        } else {
            EXPECT_EQ(row.data(), m.eqArray(c.row).data());
            EXPECT_EQ(row.size(), 31u);
        }
    }
    EXPECT_TRUE(m.eqArray(6).empty());
    EXPECT_TRUE(m.eqArray(-1).empty());
}

// The result is the channel's eqSize limited to 0..31, so 40 becomes 31 and -2 becomes 0. A
// channel outside 0..5 gives 0.
TEST_F(TuningModelTest, EqSizeForStaysInsideTheRow) {
    m.channels[1].eqSize = 11;
    m.channels[2].eqSize = 40;  // e.g. a bad value from outside
    m.channels[3].eqSize = -2;
    EXPECT_EQ(m.eqSizeFor(0), 31);
    EXPECT_EQ(m.eqSizeFor(1), 11);
    EXPECT_EQ(m.eqSizeFor(2), 31);
    EXPECT_EQ(m.eqSizeFor(3), 0);
    EXPECT_EQ(m.eqSizeFor(6), 0);
    EXPECT_EQ(m.eqSizeFor(-1), 0);
}

// Distinct bands, a crossover and a bypass flag on output 0, distinct level settings on output 1.
class CopyOutputConfigTest : public TuningModelTest {
protected:
    // Band b of output 0 gets gain b/2, Q 1 + b/10, frequency 100 + b, and its flag set on even b;
    // for example, b = 5 gives {2.5, 1.5, 105, false}. The low-pass is built with restore so that
    // it can be switched on at slope 0, a state the constructor does not allow.
    void SetUp() override {
        for (int b = 0; b < 31; ++b) {
            m.eqArray(0)[b] =
                EqBand{static_cast<float>(b) / 2, 1.0f + b / 10.0f, 100 + b, b % 2 == 0};
        }
        Crossover& x = m.channels[0].crossover;
        x.bpType = 3;
        x.hp = CrossoverFilter(80, 2, 4);
        x.lp = CrossoverFilter::restore(5000, 3, 0, 0);  // switched on with slope 0
        m.channels[0].bypass = false;

        // The target's levels differ from the source's, so a copy that took them would show.
        OutputChannel& to = m.channels[1];
        to.gain = -20.0f;
        to.mute = 1;
        to.delay = 2.25f;
        to.phase = 1;
        to.crossover.bpType = 0;
    }
};

// The bands, both crossover filters and the channel bypass flag are copied. Gain, mute, delay,
// phase and bpType keep the target's values.
TEST_F(CopyOutputConfigTest, CopiesEqualizerAndCrossoverButNotLevels) {
    m.copyOutputConfig(0, 1);

    for (int b = 0; b < 31; ++b) EXPECT_EQ(m.eqArray(1)[b], m.eqArray(0)[b]) << b;
    const OutputChannel& to = m.channels[1];
    EXPECT_EQ(to.crossover.hp, CrossoverFilter(80, 2, 4));
    // The copy goes through the rules: slope 0 turns the filter off.
    EXPECT_EQ(to.crossover.lp, CrossoverFilter(5000, 3, 0));
    EXPECT_EQ(to.crossover.lp.bypass(), 1);
    EXPECT_EQ(to.crossover.bpType, 0);
    EXPECT_FALSE(to.bypass);
    EXPECT_EQ(to.gain, -20.0f);
    EXPECT_EQ(to.mute, 1);
    EXPECT_EQ(to.delay, 2.25f);
    EXPECT_EQ(to.phase, 1);
}

// Only the target's own eqSize bands are copied: with 11, bands 0..10 come over, and band 11 keeps
// its reset 250 Hz.
TEST_F(CopyOutputConfigTest, CopiesOnlyTheTargetsBands) {
    m.channels[1].eqSize = 11;
    m.copyOutputConfig(0, 1);
    for (int b = 0; b < 11; ++b) EXPECT_EQ(m.eqArray(1)[b], m.eqArray(0)[b]) << b;
    EXPECT_EQ(m.eqArray(1)[11], (EqBand{0.0f, 5.8f, 250, true}));
    EXPECT_EQ(m.eqArray(1)[30], (EqBand{0.0f, 5.8f, 20000, true}));
}

// With a target eqSize of 1000, the copy stops at band 30 and leaves channel 5 as it was. After
// that, pairs with either index outside 0..5 leave the whole record unchanged.
TEST_F(CopyOutputConfigTest, BadSizeOrIndexWritesNothingOutside) {
    m.channels[4].eqSize = 1000;
    // The snapshot is taken with the copy constructor, which places the snapshot's rows inside the
    // snapshot.
    const auto before = std::make_unique<TuningModel>(m);
    m.copyOutputConfig(0, 4);
    EXPECT_EQ(m.eqArray(4)[30], m.eqArray(0)[30]);
    EXPECT_TRUE(std::ranges::equal(m.eqArray(5), before->eqArray(5)));
    EXPECT_EQ(m.channels[5], before->channels[5]);

    *before = m;
    for (auto [from, to] : {std::pair{0, 6}, {6, 0}, {-1, 2}, {2, -1}, {0, 100}}) {
        m.copyOutputConfig(from, to);
    }
    EXPECT_TRUE(m == *before);
}

// The log goes to a temporary file with timestamps off, so the single line can be matched exactly.
// Timestamps are turned back on and the log is detached before the file is read.
TEST_F(CopyOutputConfigTest, LogsItsName) {
    std::FILE* f = std::tmpfile();
    ASSERT_NE(f, nullptr);
    LogOpenStream(f);
    LogSetTimestamp(false);
    m.copyOutputConfig(0, 1);
    LogClose();
    LogSetTimestamp(true);
    std::rewind(f);
    char buf[128] = {};
    const size_t n = std::fread(buf, 1, sizeof buf - 1, f);
    std::fclose(f);
    EXPECT_EQ(std::string(buf, n), "copy out config from 0 to 1\n");
}

// The copy's rows must lie within the copy's own bytes, so a write through the copy's eqArray
// leaves m unchanged.
TEST_F(TuningModelTest, CopyKeepsRowsOnTheCopy) {
    m.eqArray(2)[5].eqGain = 4.5f;
    auto copy = std::make_unique<TuningModel>(m);
    const auto* begin = reinterpret_cast<const char*>(copy.get());
    const auto* end = begin + sizeof(TuningModel);
    for (int c = 0; c < kOutputCount; ++c) {
        const auto* row = reinterpret_cast<const char*>(copy->eqArray(c).data());
        const auto* rowEnd = reinterpret_cast<const char*>(copy->eqArray(c).data() + 31);
        EXPECT_TRUE(row >= begin && rowEnd <= end) << c;
    }
    EXPECT_EQ(copy->eqArray(2)[5].eqGain, 4.5f);
    copy->eqArray(2)[5].eqGain = -1.0f;
    EXPECT_EQ(m.eqArray(2)[5].eqGain, 4.5f);

    // Assignment as well: the target keeps its own rows and takes the values.
    auto other = std::make_unique<TuningModel>();
    const EqBand* otherRow = other->eqArray(2).data();
    *other = *copy;
    // Assignment keeps the target's row address and takes only the band values.
    EXPECT_EQ(other->eqArray(2).data(), otherRow);
    EXPECT_EQ(other->eqArray(2)[5].eqGain, -1.0f);
}

}  // namespace
}  // namespace norvane
