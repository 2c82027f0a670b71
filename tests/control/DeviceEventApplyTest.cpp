// Applying device events to the tuning records.
#include <gtest/gtest.h>

#include <memory>
#include <type_traits>

#include "control/DeviceEventApply.h"
#include "control/DeviceEvents.h"
#include "core/Facts.h"

namespace norvane {
namespace {

using What = ModelUpdate::What;

// A message as the controller's sink posts it: its kind, and the event as its record.
WindowMessage message(uint32_t id, uintptr_t wParam, proto::DeviceEvent event) {
    // The event is moved into a heap record that the message owns, as the controller's sink does.
    WindowMessage m;
    m.message = id;
    m.wParam = wParam;
    m.record = std::make_unique<DeviceEventRecord>(std::move(event));
    return m;
}

// Integer values also go into lParam, next to the event.
WindowMessage dsp(int type, intptr_t value) {
    WindowMessage m =
        message(WM_DSP_VALUE, static_cast<uintptr_t>(type),
                proto::DspValueEvent{static_cast<uint8_t>(type), static_cast<int>(value)});
    m.lParam = value;
    return m;
}

// The constraint keeps integer arguments on the overload above. Without it, an int argument would
// match this template exactly and win over the conversion to intptr_t.
template <typename Event>
requires(!std::is_integral_v<Event>) WindowMessage dsp(int type, Event e) {
    return message(WM_DSP_VALUE, static_cast<uintptr_t>(type), std::move(e));
}

template <typename Event, typename Fill>
Event make(Fill fill) {
    // The event is value-initialized, so every field the fill leaves alone is zero.
    Event e{};
    fill(e);
    return e;
}

class Apply : public ::testing::Test {
protected:
    // recordsPtr is declared first, so it is built before the references that point into it are
    // bound.
    std::unique_ptr<TuningRecords> recordsPtr = std::make_unique<TuningRecords>();
    TuningRecords& records = *recordsPtr;
    TuningModel& live = records.currentProfile;
};

TEST_F(Apply, SourceCodesMapToSourceIndexes) {
    // Codes 0x51 to 0x59 give their offset from 0x51, for example 0x53 gives 2. The codes 0x50 and
    // 0x60 fall back to 4, the same as 0x55.
    const std::pair<int, int> cases[] = {{0x51, 0}, {0x53, 2}, {0x59, 8},
                                         {0x55, 4}, {0x50, 4}, {0x60, 4}};
    for (auto [code, source] : cases) {
        // Resetting to -1 makes each case's write visible, even when the value repeats.
        live.source = -1;
        EXPECT_EQ(ReadDspValueCallback(records, dsp(0x01, code)).what, What::Source);
        EXPECT_EQ(live.source, source) << code;
    }
}

TEST_F(Apply, MainVolumeLevelBecomesASliderPosition) {
    // The cases cover both ends, 6 as the top and -128 as 0, plus points between. Each one also
    // asks for the main volume timer to stop.
    const std::pair<int, int> cases[] = {{6, 39}, {-60, 1}, {0, 28}, {-14, 13}, {-128, 0}};
    for (auto [level, position] : cases) {
        const ModelUpdate u = ReadDspValueCallback(records, dsp(0x02, level));
        EXPECT_TRUE(u.stopMainVolumeTimer);
        EXPECT_EQ(live.mainVolume, position) << level;
    }
}

TEST_F(Apply, ChannelValuesGoToTheRecordOfTheirScene) {
    auto trim = [](int scene, int ch, double dB) {
        return dsp(0x08, make<proto::TrimEvent>([&](proto::TrimEvent& r) {
                       r.scene = scene;
                       r.channel = ch;
                       r.gain = units::GainDb{dB};
                   }));
    };
    // Scene 0 writes the live profile, and scene n writes sceneArray[n - 1], so scene 3 lands in
    // slot 2.
    EXPECT_EQ(ReadDspValueCallback(records, trim(0, 2, -20)).scene, 0);
    EXPECT_EQ(live.channels[2].gain, -20.0f);
    EXPECT_EQ(ReadDspValueCallback(records, trim(3, 2, -7)).scene, 3);
    EXPECT_EQ(records.sceneArray[2].channels[2].gain, -7.0f);
    EXPECT_EQ(live.channels[2].gain, -20.0f);

    // Channel 6, channel -1 and scene 11 are out of range. They return Nothing and leave every
    // record as it was, as the copy shows.
    const TuningRecords before = records;
    EXPECT_EQ(ReadDspValueCallback(records, trim(0, 6, -3)).what, What::Nothing);
    EXPECT_EQ(ReadDspValueCallback(records, trim(11, 1, -3)).what, What::Nothing);
    EXPECT_EQ(ReadDspValueCallback(records, trim(0, -1, -3)).what, What::Nothing);
    EXPECT_TRUE(records.currentProfile == before.currentProfile);
    EXPECT_TRUE(records.sceneArray == before.sceneArray);
}

TEST_F(Apply, EqualizerBands) {
    auto eq = [](int scene, int ch, int band) {
        return dsp(0x06, make<proto::EqEvent>([&](proto::EqEvent& r) {
                       r.scene = scene;
                       r.channel = ch;
                       r.band = band;
                       r.freqHz = 1000;
                       r.q = units::Q{2.3};
                       r.gain = units::GainDb{-7.9};
                   }));
    };
    // The enable flags are cleared first, so the checks show which record the event turns on.
    live.eqArray(1)[5].enable = false;
    records.sceneArray[0].eqArray(1)[5].enable = false;
    ASSERT_EQ(ReadDspValueCallback(records, eq(0, 1, 5)).band, 5);
    const EqBand& b = live.eqArray(1)[5];
    EXPECT_EQ(b.freq, 1000);
    EXPECT_EQ(b.eqFactor, 2.3f);  // rounded once from the double
    EXPECT_EQ(b.eqGain, -7.9f);
    EXPECT_TRUE(b.enable);
    ReadDspValueCallback(records, eq(1, 1, 5));
    EXPECT_FALSE(records.sceneArray[0].eqArray(1)[5].enable);  // only the live record
    // Bands beyond the channel's band count are not written.
    live.channels[1].eqSize = 20;
    EXPECT_EQ(ReadDspValueCallback(records, eq(0, 1, 20)).what, What::Nothing);
    EXPECT_EQ(ReadDspValueCallback(records, eq(0, 1, 31)).what, What::Nothing);
    EXPECT_NE(live.eqArray(1)[20].freq, 1000);
}

TEST_F(Apply, CrossoverGoesThroughTheWritingRules) {
    ReadDspValueCallback(records, dsp(0x05, make<proto::FilterEvent>([](proto::FilterEvent& r) {
                                          r.channel = 0;
                                          r.hpType = 2;
                                          r.hpFreqHz = 25000;
                                          r.hpSlope = 3;
                                          r.lpType = 7;
                                          r.lpFreqHz = 3000;
                                          r.lpSlope = 0;
                                      })));
    const Crossover& x = live.channels[0].crossover;
    // The high-pass type stays 2, and its slope of 3 leaves it active.
    EXPECT_EQ(x.hp.fs(), 20000);  // the nearest limit
    EXPECT_EQ(x.hp.type(), 2);
    EXPECT_EQ(x.hp.bypass(), 0);
    // The low-pass type 7 comes out as 1, and its slope of 0 makes it bypassed.
    EXPECT_EQ(x.lp.type(), 1);
    EXPECT_EQ(x.lp.fs(), 3000);
    EXPECT_EQ(x.lp.bypass(), 1);
}

TEST_F(Apply, LinkUsesThePartnerRule) {
    auto link = [](int on) {
        return dsp(0x0E, make<proto::LinkEvent>([&](proto::LinkEvent& r) { r.link = on; }));
    };
    // Reset roles 6, 12, 15, 18, 22, 23 pair up as 0-1, 2-3, 4-5.
    const ModelUpdate u = ReadDspValueCallback(records, link(1));
    // Turning the link on also sets lock mode and asks for the current channel to be reselected.
    EXPECT_TRUE(u.reselectCurrentChannel);
    EXPECT_EQ(live.linkMode, 1);
    EXPECT_EQ(live.lockMode, 1);
    EXPECT_EQ(live.linkOutputs, (std::array<int32_t, 6>{1, 0, 3, 2, 5, 4}));
    // A role without a mirror is never paired, not even with an empty output.
    live.outputs = {21, 0, 24, 0, 1, 7};
    ReadDspValueCallback(records, link(1));
    EXPECT_EQ(live.linkOutputs, (std::array<int32_t, 6>{-1, -1, -1, -1, 5, 4}));
    // Turning the link off clears every partner to -1.
    ReadDspValueCallback(records, link(0));
    EXPECT_EQ(live.linkMode, 0);
    EXPECT_EQ(live.linkOutputs, (std::array<int32_t, 6>{-1, -1, -1, -1, -1, -1}));
}

TEST_F(Apply, UnlockWhileLinkedTurnsLinkingOff) {
    auto lock = [](int scene, int on) {
        return dsp(0x0F, make<proto::LockEvent>([&](proto::LockEvent& r) {
                       r.scene = scene;
                       r.lock = on;
                   }));
    };
    // The live profile starts linked, with the pairs 0-1, 2-3 and 4-5.
    live.linkMode = 1;
    live.linkOutputs = {1, 0, 3, 2, 5, 4};
    // A live unlock while linked asks the caller to send link-off as well.
    ModelUpdate u = ReadDspValueCallback(records, lock(0, 0));
    EXPECT_EQ(live.linkMode, 0);
    EXPECT_EQ(live.linkOutputs[0], -1);
    EXPECT_TRUE(u.sendLinkOff);
    u = ReadDspValueCallback(records, lock(0, 0));  // not linked any more: nothing to send
    EXPECT_FALSE(u.sendLinkOff);
    // Scene 2 maps to sceneArray[1].
    records.sceneArray[1].linkMode = 1;
    u = ReadDspValueCallback(records, lock(2, 0));  // a stored scene is never sent back
    EXPECT_EQ(records.sceneArray[1].linkMode, 0);
    EXPECT_FALSE(u.sendLinkOff);
}

TEST_F(Apply, MixLevelsOfRoutedInputsNeverReadAsSilent) {
    // Outputs whose routing value is 2 or 3 turn a trim of 0 into 100. Outputs with value 1 keep
    // 0, and nonzero trims are kept as they are.
    live.inputs[2] = {1, 2, 1, 2, 3, 3};
    ReadDspValueCallback(records,
                         dsp(0x24, make<proto::InputTrimEvent>([](proto::InputTrimEvent& r) {
                                 r.source = 2;
                                 r.input = 1;
                                 r.firstOut = 0;
                                 r.lastOut = 6;
                                 // Seven trims cover outputs 0 to 6, but the record holds six, so
                                 // the last one, 40, has nowhere to go.
                                 r.trims = {0, 0, -5, 60, 0, 80, 40};
                             })));
    const auto& levels = live.inputMixVolume[2][1];
    EXPECT_EQ(levels, (std::array<int32_t, 6>{0, 100, -5, 60, 100, 80}));
}

TEST_F(Apply, CrossSourceMix) {
    auto cross = [](int scene, int vice) {
        return dsp(0x47, make<proto::CrossMixEvent>([&](proto::CrossMixEvent& r) {
                       r.scene = scene;
                       r.source = 0;
                       r.ch = 1;
                       r.viceSource = vice;
                       r.viceCh = 1;
                       r.viceGain = 20;
                   }));
    };
    // The wire gain 20 is stored as -12.
    ReadDspValueCallback(records, cross(0, 2));
    EXPECT_EQ(live.csmViceSource[0][1], 2);
    EXPECT_EQ(live.csmViceGain[0][1], -12);
    // Scene 4 maps to sceneArray[3]. A vice source of 0x53 is stored as 2, like the source codes,
    // while a plain 9 is stored as it is.
    ReadDspValueCallback(records, cross(4, 0x53));
    EXPECT_EQ(records.sceneArray[3].csmViceSource[0][1], 2);
    ReadDspValueCallback(records, cross(4, 9));
    EXPECT_EQ(records.sceneArray[3].csmViceSource[0][1], 9);
}

TEST_F(Apply, SimpleLiveValues) {
    // The 0x3F value is inverted: 1 gives ampOn 0, and 0 gives 1.
    ReadDspValueCallback(records, dsp(0x3F, 1));
    EXPECT_EQ(live.ampOn, 0);
    ReadDspValueCallback(records, dsp(0x3F, 0));
    EXPECT_EQ(live.ampOn, 1);
    ReadDspValueCallback(records, dsp(0x04, 1));
    EXPECT_EQ(live.mainVolumeMute, 1);
    ReadDspValueCallback(records, dsp(0x26, -45));
    EXPECT_EQ(live.noiseThreshold, -45);
    // Both DSP status values ask for a disconnect. Only 0 asks to show the DSP-off notice.
    ModelUpdate u = ReadDspValueCallback(records, dsp(0x46, 0));
    EXPECT_TRUE(u.disconnect);
    EXPECT_TRUE(u.showDspOff);
    u = ReadDspValueCallback(records, dsp(0x46, 1));
    EXPECT_TRUE(u.disconnect);
    EXPECT_FALSE(u.showDspOff);
    // Subcommand 0x03 changes nothing.
    EXPECT_EQ(ReadDspValueCallback(records, dsp(0x03, 5)).what, What::Nothing);
}

TEST_F(Apply, HandshakeAndModelCheck) {
    auto hs = [](int model) {
        return message(WM_MCU_VALUE, 8, proto::HandshakeEvent{model, 1, 44});
    };
    // The handshake stores its third number as slaveVersion. With true, model 77 passes; model 76
    // is flagged and returned with the update.
    ModelUpdate u = ReadMcuValueCallback(records, hs(77), true);
    EXPECT_FALSE(u.showModelMismatch);
    EXPECT_EQ(live.slaveVersion, 44);
    u = ReadMcuValueCallback(records, hs(76), true);
    EXPECT_TRUE(u.showModelMismatch);
    EXPECT_EQ(u.model, 76);
    // With false, the model is not checked.
    EXPECT_FALSE(ReadMcuValueCallback(records, hs(76), false).showModelMismatch);
}

TEST_F(Apply, SceneNamesAreDecodedFromTheDeviceCodePage) {
    auto name = [](int index, std::array<uint8_t, 16> bytes) {
        return message(WM_SCENE_VALUE, kSceneNameEvent, proto::SceneNameEvent{index, bytes});
    };
    const SceneNameCodec codec;
    // Short names stop at the first zero byte of the 16 bytes.
    ReadSenceValueCallback(records, name(0, {'P', 'a', 'r', 't', 'y'}), codec);
    EXPECT_EQ(sceneNameText(records.sceneName[0]), u"Party");
    // Bytes above 0x7F are decoded through the codec's code page into the two characters expected.
    ReadSenceValueCallback(records, name(9, {0xD6, 0xD0, 0xCE, 0xC4}), codec);
    EXPECT_EQ(sceneNameText(records.sceneName[9]), u"\u4E2D\u6587");
    // Index 10 is out of range and returns Nothing.
    EXPECT_EQ(ReadSenceValueCallback(records, name(10, {'X'}), codec).what, What::Nothing);
    // Sixteen Latin letters keep only the first eight.
    std::array<uint8_t, 16> long16;
    long16.fill('a');
    ReadSenceValueCallback(records, name(1, long16), codec);
    EXPECT_EQ(sceneNameText(records.sceneName[1]), u"aaaaaaaa");
    // And the way back.
    EXPECT_EQ(codec.encode(makeSceneName(u"\u4E2D\u6587")),
              (std::array<uint8_t, 16>{0xD6, 0xD0, 0xCE, 0xC4}));
}

TEST_F(Apply, KaraokeReports) {
    auto ktv = [](int report, int value) {
        WindowMessage m = message(WM_KTV_VALUE, static_cast<uintptr_t>(report),
                                  proto::KaraokeEvent{report, value});
        m.lParam = value;
        return m;
    };
    // Report 1 sets the mic volume, 3 sets howling control and 10 sets treble. Report 11 changes
    // nothing.
    ReadKtvValueCallback(records, ktv(1, 50));
    ReadKtvValueCallback(records, ktv(3, 1));
    ReadKtvValueCallback(records, ktv(10, -4));
    EXPECT_EQ(live.karaoke.micVolume, 50);
    EXPECT_EQ(live.karaoke.howlingControl, 1);
    EXPECT_EQ(live.karaoke.treble, -4);
    EXPECT_EQ(ReadKtvValueCallback(records, ktv(11, 1)).what, What::Nothing);
}

}  // namespace
}  // namespace norvane
