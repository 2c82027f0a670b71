// The equalizer and crossover editor's edits against the virtual amplifier: what the record
// holds, what the band rows and crossover controls show, and the bytes the amplifier received.
#include <chrono>
#include <thread>

#include "control/EqValues.h"
#include "device/protocol/Protocol.h"
#include "support/ControllerHarness.h"

namespace norvane {
namespace {

using namespace proto;
using namespace std::chrono_literals;

// One band as the amplifier holds it.
struct AmpBand {
    // Band values decoded from the emulator's wire form: frequency in Hz, Q and gain in dB.
    int freq;
    double q, gain;
};

// One EQ_Ctrl the amplifier received.
struct EqSent {
    // One EQ set as eqOf decodes it; gainTenths is signed, in tenths of a dB around 0.
    int ch, band, freq, gainTenths;
    bool operator==(const EqSent&) const = default;
};

class EqEdits : public test::ConnectedControllerTest {
protected:
    // Reads scene 0 of the emulator's state. Gain is stored as whole dB offset by 18 plus tenths,
    // so whole 21 and tenths 5 give 21 + 0.5 - 18 = 3.5 dB, and whole 18 gives 0 dB; Q is whole
    // plus hundredths.
    AmpBand ampBand(int ch, int b) {
        const emu::EqWire w = amp->state().scenes[0].ch[ch].eq[b];
        return {w.freq, w.qWhole + w.qHundredths / 100.0, w.gainWhole + w.gainTenths / 10.0 - 18};
    }
    // The commands of one subcommand among `got`.
    static std::vector<emu::ReceivedCommand> only(const std::vector<emu::ReceivedCommand>& got,
                                                  uint8_t sub) {
        std::vector<emu::ReceivedCommand> out;
        for (const auto& c : got)
            if (c.sub == sub && c.op == OP_SET) out.push_back(c);
        return out;
    }
    // Payload bytes 2 and 3 are the output and the band, bytes 4 and 5 the frequency high byte
    // first, and bytes 8 and 9 the gain whole (offset by 18) and its tenths. For example p[8] = 21
    // and p[9] = 5 give (21 - 18) * 10 + 5 = 35 tenths.
    static std::vector<EqSent> eqOf(const std::vector<emu::ReceivedCommand>& got) {
        std::vector<EqSent> out;
        for (const auto& c : only(got, dsp::EQ)) {
            const auto& p = c.payload;
            out.push_back({p[2], p[3], p[4] << 8 | p[5], (p[8] - 18) * 10 + p[9]});
        }
        return out;
    }
    // Output `ch` holds `gains` (band, dB) and nothing else, as the amplifier does too.
    void holdGains(int ch, std::vector<std::pair<int, float>> gains, bool bypassed) {
        manager->SetCurChannelChange(ch);
        // The gain is truncated to tenths, e.g. -2.0f gives -20 and 4.0f gives 40.
        for (auto [b, g] : gains) slide(b, static_cast<int>(g * 10));
        m().channels[ch].bypass = bypassed;
        const uint8_t value = bypassed ? 1 : 0;
        manager->link().PEQ_Bypass_Ctrl(0, 0, static_cast<uint8_t>(ch), static_cast<uint8_t>(ch),
                                        &value, false);
        manager->UpdateBandControls(ch);
        sent();
    }
    const EqBand& band(int ch, int b) { return m().eqArray(ch)[b]; }
    // The gain slider of band b moved, with the band's edits as they show.
    void slide(int b, int tenths) {
        manager->SetChEqSlider(b, tenths, view.bandRows[b].freqText, view.bandRows[b].qText);
    }
};

// Each row edits the next band. k or K marks thousands ("1k5" becomes 1500), and a trailing "Hz"
// is accepted. A frequency that cannot be read or lies outside 20..20000 keeps the band's old one.
// Q is held to 0.5..9 (empty gives 0.5) and gain to -18..12 dB; unreadable gain text gives 0, and
// 3.14 becomes 3.1.
TEST_F(EqEdits, TypedBandValuesAreReadAndHeldToTheirLimits) {
    const struct {
        const char* freq;
        const char* q;
        const char* gain;
        int storedFreq;  // 0: the band keeps its frequency
        float storedQ, storedGain;
    } rows[] = {
        {"1k5", "5.8", "0", 1500, 5.8f, 0.0f},        {"2K25", "2", "3", 2200, 2.0f, 3.0f},
        {"3k", "4.5", "-2.5", 3000, 4.5f, -2.5f},     {"25000", "0.3", "15", 0, 0.5f, 12.0f},
        {"abc", "12", "-30", 0, 9.0f, -18.0f},        {"19", "", "3.14", 0, 0.5f, 3.1f},
        {"20000Hz", "1.25", "x", 20000, 1.25f, 0.0f},
    };
    int b = 0;
    for (const auto& r : rows) {
        const int before = band(0, b).freq;
        manager->SetChEqEdit(b, r.freq, r.q, r.gain);
        // A storedFreq of 0 means the row expects the frequency the band had before the edit.
        const int freq = r.storedFreq ? r.storedFreq : before;
        EXPECT_EQ(band(0, b).freq, freq) << r.freq;
        EXPECT_FLOAT_EQ(band(0, b).eqFactor, r.storedQ) << r.q;
        EXPECT_FLOAT_EQ(band(0, b).eqGain, r.storedGain) << r.gain;
        EXPECT_EQ(view.bandRows[b].freqText, std::to_string(freq)) << r.freq;
        EXPECT_EQ(view.bandRows[b].gainText, eq::GainText(r.storedGain)) << r.gain;
        EXPECT_EQ(view.bandRows[b].sliderTenths, static_cast<int>(r.storedGain * 10)) << r.gain;
        sent();
        const AmpBand held = ampBand(0, b);
        EXPECT_EQ(held.freq, freq) << r.freq;
        EXPECT_NEAR(held.q, r.storedQ, 0.051) << r.q;  // the wire carries tenths of Q
        EXPECT_NEAR(held.gain, r.storedGain, 0.001) << r.gain;
        ++b;
    }
}

// Walks every frequency in the range. A step up must rise strictly below the top and a step down
// fall strictly above the bottom, and a step up may rise by at most 7.5 % plus 2 Hz.
TEST(EqValues, FrequencyStepsAreLogarithmicAndNeverRepeat) {
    for (int f = eq::kMinFreq; f <= eq::kMaxFreq; ++f) {
        const int up = eq::StepFrequency(f, true), down = eq::StepFrequency(f, false);
        if (f < eq::kMaxFreq) {
            EXPECT_GT(up, f) << f;
        }
        if (f > eq::kMinFreq) {
            EXPECT_LT(down, f) << f;
        }
        EXPECT_LE(up, static_cast<int>(f * 1.075) + 2) << f;  // at most two of 200 positions
    }
    // At each limit, a step further out returns the limit itself.
    EXPECT_EQ(eq::StepFrequency(eq::kMaxFreq, true), eq::kMaxFreq);
    EXPECT_EQ(eq::StepFrequency(eq::kMinFreq, false), eq::kMinFreq);
    const int from1k = eq::StepFrequency(1000, true);
    EXPECT_GT(from1k, 1000);
    EXPECT_LE(from1k, 1036);  // the next of 200 positions: about 3.5 % apart
}

// Band 30 starts at the top frequency, Q 8.98 and 12 dB. Each row steps once from that state and
// checks the record and whether an EQ set went out; a step that changes nothing sends nothing.
TEST_F(EqEdits, StepsMoveFromWhatTheRowShowsAndStopAtTheLimits) {
    manager->SetChEqEdit(30, "20000", "8.98", "11.96");  // kept in tenths: 12.0 dB
    sent();
    const struct {
        const char* what;
        std::function<void()> step;
        int freq;
        float q, gain;
        bool sends;
    } rows[] = {
        {"frequency up at 20000", [&] { manager->SetEqFreqUp(30, true); }, 20000, 8.98f, 12.0f,
         false},
        {"gain up at the top", [&] { manager->SetEqGainUp(30, true); }, 20000, 8.98f, 12.0f, false},
        {"Q up near 9", [&] { manager->SetEqQUp(30, true); }, 20000, 9.0f, 12.0f, true},
        {"Q up at 9", [&] { manager->SetEqQUp(30, true); }, 20000, 9.0f, 12.0f, false},
        {"Q down", [&] { manager->SetEqQUp(30, false); }, 20000, 8.95f, 12.0f, true},
        {"gain down", [&] { manager->SetEqGainUp(30, false); }, 20000, 8.95f, 11.9f, true},
        {"frequency down", [&] { manager->SetEqFreqUp(30, false); }, 19321, 8.95f, 11.9f, true},
    };
    for (const auto& r : rows) {
        r.step();
        EXPECT_EQ(band(0, 30).freq, r.freq) << r.what;
        EXPECT_NEAR(band(0, 30).eqFactor, r.q, 1e-4) << r.what;
        EXPECT_NEAR(band(0, 30).eqGain, r.gain, 1e-4) << r.what;
        EXPECT_EQ(eqOf(sent()).size(), r.sends ? 1u : 0u) << r.what;
    }
    // A band switched off shows 0 dB: its gain steps from there.
    manager->OnEqEnable(30);
    manager->SetEqGainUp(30, true);
    EXPECT_FLOAT_EQ(band(0, 30).eqGain, 0.1f);
    EXPECT_TRUE(band(0, 30).enable);
}

// Output 0 holds 5 dB on band 3 and -2 dB on band 7 but is bypassed. Dragging band 10 to 3 dB
// sends the two other bands at 0 first, then band 10 at 30 tenths, and one bypass-off command,
// clearing bypass in both the record and the amplifier.
TEST_F(EqEdits, DraggingABandOfABypassedOutputZeroesAndSendsTheOtherGains) {
    holdGains(0, {{3, 5.0f}, {7, -2.0f}}, true);
    EXPECT_EQ(view.bandRows[3].gainText, "0.0");  // bypassed: the rows show 0 dB
    manager->EqualizerCallback(10, CurveKind::Band, {band(0, 10).freq, 5.8f, 3.0f, 0, 0});
    const auto got = sent();
    EXPECT_EQ(eqOf(got), (std::vector<EqSent>{{0, 3, 40, 0}, {0, 7, 100, 0}, {0, 10, 200, 30}}));
    ASSERT_EQ(only(got, dsp::PEQ_BYPASS).size(), 1u);
    EXPECT_EQ(only(got, dsp::PEQ_BYPASS)[0].payload, (std::vector<uint8_t>{0, 0, 0, 0, 0}));
    EXPECT_FALSE(m().channels[0].bypass);
    EXPECT_EQ(amp->state().scenes[0].ch[0].bypass, 0);
    EXPECT_FLOAT_EQ(band(0, 3).eqGain, 0.0f);  // the kept gains do not come back
    EXPECT_EQ(view.bandRows[10].gainText, "3.0");
    EXPECT_EQ(view.redraws.back(), 10);  // a drag keeps its band highlighted
    EXPECT_FALSE(view.bypassShown);
}

// The equalizer bypasses itself once no band holds a gain, and only then.
TEST_F(EqEdits, TheLastGainSetToZeroBypasses) {
    const struct {
        float otherGain;
        bool bypassed;
    } rows[] = {{0.0f, true}, {0.5f, false}, {-3.0f, false}};
    for (const auto& r : rows) {
        holdGains(1, {{5, 4.0f}, {6, r.otherGain}}, false);
        manager->SetChEqEdit(5, "50", "5.8", "0");
        EXPECT_EQ(m().channels[1].bypass, r.bypassed) << r.otherGain;
        EXPECT_EQ(view.bypassShown, r.bypassed) << r.otherGain;
        const auto bypass = only(sent(), dsp::PEQ_BYPASS);
        ASSERT_EQ(bypass.size(), r.bypassed ? 1u : 0u) << r.otherGain;
        if (r.bypassed) {
            EXPECT_EQ(bypass[0].payload, (std::vector<uint8_t>{0, 0, 1, 1, 1}));
        }
    }
}

// What the row shows, committed again, changes nothing: a bypassed output stays bypassed and a
// band switched off keeps its gain.
TEST_F(EqEdits, ValuesThatChangeNothingSendNothing) {
    holdGains(0, {{4, 6.0f}}, false);
    manager->OnEqEnable(4);  // off: shows 0 dB, keeps 6 dB
    sent();
    manager->SetChEqEdit(4, view.bandRows[4].freqText, view.bandRows[4].qText, "0.0");
    manager->EqualizerCallback(4, CurveKind::Band, {band(0, 4).freq, band(0, 4).eqFactor, 0, 0, 0});
    EXPECT_TRUE(sent().empty());
    EXPECT_FALSE(band(0, 4).enable);
    EXPECT_FLOAT_EQ(band(0, 4).eqGain, 6.0f);

    holdGains(2, {{8, 2.0f}, {9, -1.0f}}, true);
    // Second half: output 2 is bypassed. A new frequency at the 0 dB shown sends one EQ set with
    // gain 0 and no bypass command, and the output stays bypassed.
    manager->SetChEqEdit(8, "300", "5.8", "0.0");  // a new frequency at the 0 dB shown
    const auto got = sent();
    EXPECT_EQ(eqOf(got), (std::vector<EqSent>{{2, 8, 300, 0}}));
    EXPECT_TRUE(only(got, dsp::PEQ_BYPASS).empty());
    EXPECT_TRUE(m().channels[2].bypass);
    EXPECT_FLOAT_EQ(band(2, 9).eqGain, -1.0f);  // kept for a restore
}

// Output 4 starts at high-pass 30 Hz and low-pass 50 Hz. A high-pass above the low-pass is held to
// it ("8k" becomes 5000), and a low-pass below the high-pass is held to it ("500" becomes 1200).
// Values outside 20..20000 are held to those limits, and unreadable text keeps the old corner.
TEST_F(EqEdits, CornersStayOnTheirSideOfEachOther) {
    manager->SetCurChannelChange(4);  // a subwoofer output: high-pass 30 Hz, low-pass 50 Hz
    const struct {
        bool highPass;
        const char* text;
        int hp, lp;
    } rows[] = {
        {false, "5000Hz", 30, 5000}, {true, "8k", 5000, 5000},      {true, "1k2", 1200, 5000},
        {false, "500", 1200, 1200},  {false, "25000", 1200, 20000}, {true, "abc", 1200, 20000},
        {true, "5", 20, 20000},
    };
    for (const auto& r : rows) {
        r.highPass ? manager->SetHpFreq(r.text) : manager->SetLpFreq(r.text);
        const Crossover& x = m().channels[4].crossover;
        EXPECT_EQ(x.hp.fs(), r.hp) << r.text;
        EXPECT_EQ(x.lp.fs(), r.lp) << r.text;
        EXPECT_EQ(view.crossover[r.highPass ? 0 : 1].freqText,
                  std::to_string(r.highPass ? r.hp : r.lp) + "Hz")
            << r.text;
        sent();
        const emu::ChannelWire held = amp->state().scenes[0].ch[4];
        EXPECT_EQ(held.hp.freq, r.hp) << r.text;
        EXPECT_EQ(held.lp.freq, r.lp) << r.text;
    }
    // Steps end at the other corner.
    manager->SetLpFreq("1250");
    manager->SetHpFreq("1220");
    manager->SetHpFreqUp(true);
    EXPECT_EQ(m().channels[4].crossover.hp.fs(), 1250);
    manager->SetLpFreqUp(false);
    EXPECT_EQ(m().channels[4].crossover.lp.fs(), 1250);
    // Both corners reach the amplifier (a value still waiting is replaced in its place, so the
    // order in which the two arrive depends on how fast the link is).
    sent();
    const emu::ChannelWire held = amp->state().scenes[0].ch[4];
    EXPECT_EQ(held.hp.freq, 1250);
    EXPECT_EQ(held.lp.freq, 1250);
}

// Between these two payloads only byte 4 differs, going from 3 to 2 with the type just chosen. The
// slope stays 3 in the record even though the odd slopes are hidden from the high-pass control.
TEST_F(EqEdits, LinkwitzRileyHidesTheOddSlopesAndKeepsTheSlope) {
    manager->SetHpSlope(3);
    EXPECT_EQ(only(sent(), dsp::FILTER).back().payload,
              (std::vector<uint8_t>{0, 0, 0, 2, 3, 0, 20, 3}));
    manager->SetHpType(2);
    EXPECT_EQ(view.crossover[0], (CrossoverShown{2, 3, "20Hz", true}));
    EXPECT_EQ(m().channels[0].crossover.hp.slope(), 3);
    EXPECT_EQ(only(sent(), dsp::FILTER).back().payload,
              (std::vector<uint8_t>{0, 0, 0, 2, 2, 0, 20, 3}));
    EXPECT_FALSE(view.crossover[1].oddSlopesHidden);  // the low-pass keeps its items
    manager->SetHpType(2);                            // chosen again: nothing to send
    manager->SetHpSlope(3);
    EXPECT_TRUE(sent().empty());
    manager->SetHpType(3);
    EXPECT_FALSE(view.crossover[0].oddSlopesHidden);
    manager->SetLpSlope(4);  // the low-pass switched on
    EXPECT_EQ(m().channels[0].crossover.lp.bypass(), 0);
    // Two FILTER sets: one for switching the high-pass type to 3 and one for the low-pass slope.
    EXPECT_EQ(only(sent(), dsp::FILTER).size(), 2u);
}

// An edit reaches the synchronized outputs among 1..4 when the edited output is one of them,
// and the linked output.
TEST_F(EqEdits, EditsReachTheSynchronizedAndLinkedOutputs) {
    // Clears what was sent, runs the edit, and returns the output byte (payload[2]) of each EQ or
    // FILTER set in the order sent.
    auto channelsReached = [&](const std::function<void()>& edit) {
        sent();
        edit();
        std::vector<int> out;
        for (const auto& c : sent())
            if (c.op == OP_SET && (c.sub == dsp::EQ || c.sub == dsp::FILTER))
                out.push_back(c.payload[2]);
        return out;
    };
    // Outputs 0, 2 and 4 are synchronized. An edit on 0 reaches 0 and 2 but not 4, since 4 lies
    // outside outputs 1..4; an edit on 4 reaches only 4 itself.
    manager->SetChSynchronize(0, true);
    manager->SetChSynchronize(2, true);
    manager->SetChSynchronize(4, true);
    manager->SetCurChannelChange(0);
    EXPECT_EQ(channelsReached([&] { slide(2, 25); }), (std::vector<int>{0, 2}));
    EXPECT_FLOAT_EQ(band(2, 2).eqGain, 2.5f);
    EXPECT_EQ(channelsReached([&] { manager->SetHpFreq("100"); }), (std::vector<int>{0, 2}));
    manager->SetCurChannelChange(4);
    EXPECT_EQ(channelsReached([&] { slide(2, -40); }), std::vector<int>{4});
    for (int ch : {0, 2, 4}) manager->SetChSynchronize(ch, false);

    // A link answer of 1 accepts. With the pairs in place, an edit on index 3 reaches 3 first and
    // then its partner, 2.
    view.linkAnswer = 1;
    manager->SetOutputLink();  // the reset roles pair outputs 1-2, 3-4 and 5-6
    manager->SetCurChannelChange(3);
    EXPECT_EQ(channelsReached([&] { manager->OnEqEnable(0); }), (std::vector<int>{3, 2}));
    EXPECT_EQ(channelsReached([&] { manager->SetLpSlope(4); }), (std::vector<int>{3, 2}));
}

// Answer 0 cancels the reset: nothing is sent and the gain stays. Answer 1 sends one PEQ_RESET and
// clears the record.
TEST_F(EqEdits, ResetSendsTheEditedOutputAndItsLinkedOne) {
    holdGains(0, {{2, 4.0f}}, false);
    view.answer = 0;
    manager->SetOutputEqReset();
    EXPECT_TRUE(sent().empty());
    EXPECT_FLOAT_EQ(band(0, 2).eqGain, 4.0f);

    view.answer = 1;
    manager->SetOutputEqReset();
    EXPECT_EQ(only(sent(), dsp::PEQ_RESET).back().payload, (std::vector<uint8_t>{0, 0, 1, 0}));
    EXPECT_FLOAT_EQ(band(0, 2).eqGain, 0.0f);

    view.linkAnswer = 1;
    manager->SetOutputLink();
    holdGains(0, {{2, 4.0f}, {9, -1.0f}}, false);
    // With outputs 0 and 1 linked, one reset command covers both and no EQ sets go out. Band 9
    // ends at 0 dB and 160 Hz in both the record and the amplifier.
    manager->SetOutputEqReset();
    const auto got = sent();
    EXPECT_TRUE(eqOf(got).empty());
    EXPECT_EQ(only(got, dsp::PEQ_RESET).back().payload, (std::vector<uint8_t>{0, 0, 2, 0, 1}));
    for (int ch : {0, 1}) {
        EXPECT_FLOAT_EQ(band(ch, 9).eqGain, 0.0f) << ch;
        EXPECT_NEAR(ampBand(ch, 9).gain, 0.0, 1e-9) << ch;
        EXPECT_EQ(ampBand(ch, 9).freq, 160) << ch;
    }
    EXPECT_EQ(view.questions.back(), "${reset_all_eq_tips}");
}

TEST_F(EqEdits, SynchronizedOutputsAreResetBandByBand) {
    manager->SetChSynchronize(1, true);
    manager->SetChSynchronize(3, true);
    slide(0, 50);
    sent();
    manager->SetOutputEqReset();
    const auto got = sent();
    // For each output, counts the EQ sets that carry 0 dB; each synchronized output must receive
    // one for every band.
    int bands[kOutputCount] = {};
    for (const EqSent& e : eqOf(got)) bands[e.ch] += e.gainTenths == 0 ? 1 : 0;
    EXPECT_EQ(bands[1], kMaxBands);
    EXPECT_EQ(bands[3], kMaxBands);
    EXPECT_EQ(only(got, dsp::PEQ_RESET).back().payload, (std::vector<uint8_t>{0, 0, 1, 3}));
    EXPECT_NEAR(ampBand(1, 0).gain, 0.0, 1e-9);
}

// Outputs 0 and 1 are synchronized. Switching band 4 of output 1 off sends 0 dB first to output 1,
// then to output 0, while the record keeps 6 dB; switching it on again sends 60 tenths to both in
// the same order.
TEST_F(EqEdits, BandPointsSwitchABandOffAndOnAgain) {
    manager->SetChSynchronize(0, true);
    manager->SetChSynchronize(1, true);
    holdGains(1, {{4, 6.0f}}, false);
    manager->OnEqEnable(4);
    EXPECT_FALSE(band(1, 4).enable);
    EXPECT_FLOAT_EQ(band(1, 4).eqGain, 6.0f);  // kept while off
    EXPECT_EQ(view.bandRows[4], (BandRow{"50", "5.80", "0.0", 0, false, true, false}));
    EXPECT_TRUE(view.bypassShown);  // no band acts any more
    EXPECT_EQ(eqOf(sent()), (std::vector<EqSent>{{1, 4, 50, 0}, {0, 4, 50, 0}}));
    EXPECT_FLOAT_EQ(view.curve.bands[4].gain, 0.0f);

    manager->OnEqEnable(4);
    EXPECT_TRUE(band(1, 4).enable);
    EXPECT_EQ(view.bandRows[4], (BandRow{"50", "5.80", "6.0", 60, true, true, false}));
    EXPECT_EQ(eqOf(sent()), (std::vector<EqSent>{{1, 4, 50, 60}, {0, 4, 50, 60}}));
    EXPECT_NEAR(ampBand(0, 4).gain, 6.0, 1e-9);
}

// The rows alternate cancel and accept, first asking to bypass and then to restore; the question
// follows the current state. A cancel sends nothing and changes nothing, and after every row the
// record still holds the 3 dB gain.
TEST_F(EqEdits, BypassButtonAsksAndCancelKeepsEverything) {
    holdGains(0, {{6, 3.0f}}, false);
    const struct {
        int answer;
        bool bypassed;
        const char* question;
        const char* gainShown;
    } rows[] = {
        {0, false, "${bypass_all_eq_tips}", "3.0"},
        {1, true, "${bypass_all_eq_tips}", "0.0"},
        {0, true, "${restore_all_eq_tips}", "0.0"},
        {1, false, "${restore_all_eq_tips}", "3.0"},
    };
    for (const auto& r : rows) {
        view.answer = r.answer;
        manager->SetOutputBypass();
        EXPECT_EQ(view.questions.back(), r.question);
        EXPECT_EQ(m().channels[0].bypass, r.bypassed);
        EXPECT_EQ(view.bypassShown, r.bypassed);
        EXPECT_EQ(view.bandRows[6].gainText, r.gainShown);
        const auto bypass = only(sent(), dsp::PEQ_BYPASS);
        ASSERT_EQ(bypass.size(), r.answer ? 1u : 0u);
        if (r.answer) {
            EXPECT_EQ(bypass[0].payload.back(), r.bypassed ? 1 : 0);
        }
        EXPECT_EQ(amp->state().scenes[0].ch[0].bypass, r.bypassed ? 1 : 0);
    }
    EXPECT_FLOAT_EQ(band(0, 6).eqGain, 3.0f);  // bypassing keeps the gains
}

// Graphic mode is the default: frequency and Q are not editable. Answer 0 keeps graphic mode and
// answer 1 switches to parametric.
TEST_F(EqEdits, GraphicModeEditsGainsOnlyAndRowsBeyondTheBandCountAreOff) {
    EXPECT_FALSE(manager->eqParametric());  // graphic when the controller is made
    manager->UpdateBandControls(0);
    EXPECT_FALSE(view.bandRows[0].freqQEditable);
    EXPECT_TRUE(view.bandRows[0].enabled);
    view.answer = 0;
    manager->SetEqMode();
    EXPECT_FALSE(view.parametricShown);
    view.answer = 1;
    manager->SetEqMode();
    EXPECT_TRUE(view.parametricShown);
    EXPECT_TRUE(view.bandRows[30].freqQEditable);
    EXPECT_EQ(view.questions.back(), "${peq_mode_tips}");

    // With eqSize 11, rows 11 and beyond show blank and disabled, and edits, slides or toggles on
    // band 20 send nothing.
    m().channels[0].eqSize = 11;
    manager->UpdateBandControls(0);
    EXPECT_TRUE(view.bandRows[10].enabled);
    EXPECT_EQ(view.bandRows[11], (BandRow{"0", "0", "0.0", 0, false, false, false}));
    EXPECT_EQ(view.bandRows[30], (BandRow{"0", "0", "0.0", 0, false, false, false}));
    manager->SetChEqEdit(20, "1000", "2", "5");
    manager->SetChEqSlider(20, 50, "1000", "2");
    manager->OnEqEnable(20);
    EXPECT_TRUE(sent().empty());
}

TEST_F(EqEdits, CurveShowsWhatActsAndTheOutputsAskedFor) {
    // Band 20 is switched off, so the scene draws it at 0 dB. Showing the curve of output 3 marks
    // only that output visible, while the current output stays 0 at the default corners of 20 Hz
    // and 20000 Hz.
    holdGains(0, {{12, 6.0f}, {20, -4.0f}}, false);
    manager->OnEqEnable(20);
    manager->ShowChannelCurve(3, true);
    EXPECT_EQ(m().showChEqualizer[3], 1);
    const CurveScene& scene = view.curve;
    ASSERT_EQ(scene.bands.size(), static_cast<size_t>(kMaxBands));
    EXPECT_FLOAT_EQ(scene.bands[12].gain, 6.0f);
    EXPECT_FLOAT_EQ(scene.bands[20].gain, 0.0f);  // switched off
    EXPECT_FALSE(scene.bands[20].enable);
    EXPECT_EQ(scene.visible, (std::array<bool, kOutputCount>{false, false, false, true}));
    EXPECT_EQ(scene.hpFreq, 20);
    EXPECT_EQ(scene.lpFreq, 20000);
    EXPECT_EQ(scene.currentChannel, 0);
    const auto& gains = scene.curves[0].curveGain;
    EXPECT_NEAR(*std::max_element(gains.begin(), gains.end()), 6.0, 0.5);
}

// A drag reports far more positions than a slow link carries: the amplifier follows with the
// newest value of each setting and holds the last one at the end.
TEST_F(EqEdits, DragsKeepUpWithASlowLink) {
    // With 20 ms per exchange, 200 positions 1 ms apart must arrive as fewer than 60 sets, ending
    // with the final position. At i = 200 the band frequency is 1000 + 4000 = 5000 Hz and the gain
    // (200 % 120) / 10 = 8.0 dB; the high-pass corner is 20 + 1000 = 1020 Hz.
    amp->setLatency(20ms);
    const struct {
        CurveKind kind;
        uint8_t sub;
    } rows[] = {{CurveKind::Band, dsp::EQ}, {CurveKind::HighPass, dsp::FILTER}};
    for (const auto& r : rows) {
        sent();
        for (int i = 1; i <= 200; ++i) {
            manager->EqualizerCallback(
                9, r.kind,
                {1000 + 20 * i, 2.0f, static_cast<float>(i % 120) / 10.0f, 20 + 5 * i, 20000});
            std::this_thread::sleep_for(1ms);
        }
        const auto got = only(sent(), r.sub);
        EXPECT_LT(got.size(), 60u);  // 200 positions in about 0.25 s, one exchange per 20 ms
        ASSERT_FALSE(got.empty());
        const std::vector<uint8_t>& last = got.back().payload;
        if (r.kind == CurveKind::Band) {
            // EQ sets carry the frequency in bytes 4 and 5, while FILTER sets carry it in bytes 5
            // and 6, both high byte first.
            EXPECT_EQ(last[4] << 8 | last[5], 5000);
            EXPECT_EQ(ampBand(0, 9).freq, 5000);
            EXPECT_NEAR(ampBand(0, 9).gain, 8.0, 1e-9);
        } else {
            EXPECT_EQ(last[5] << 8 | last[6], 1020);
            EXPECT_EQ(amp->state().scenes[0].ch[0].hp.freq, 1020);
        }
    }
}

}  // namespace
}  // namespace norvane
