// The equalizer editor's output and its curves: choosing an output shows its controls and a
// fresh curve, device reports refresh the editor only for the output it shows, and a finished
// read-back recomputes every curve.
#include <algorithm>

#include "device/protocol/Protocol.h"
#include "support/ControllerHarness.h"

namespace norvane {
namespace {

using namespace proto;

class Equalizer : public test::ConnectedControllerTest {
protected:
    // The largest gain of output `ch`'s curve.
    float curvePeak(int ch) {
        const auto& gains = m().responseCurves[ch].curveGain;
        return *std::max_element(gains.begin(), gains.end());
    }
};

TEST_F(Equalizer, ChoosingAnOutputShowsItsControlsAndAFreshCurve) {
    m().eqArray(3)[10].eqGain = 6.0f;  // a boost the stored curve does not have yet
    view.selectedChannels.clear();
    view.redraws.clear();
    manager->SetCurChannelChange(3);
    EXPECT_EQ(view.selectedChannels, std::vector<int>{3});
    EXPECT_EQ(view.redraws, std::vector<int>{-1});
    EXPECT_NEAR(curvePeak(3), 6.0f, 0.5f);
}

TEST_F(Equalizer, DeviceReportsRefreshTheEditorOfTheirOutputOnly) {
    manager->SetCurChannelChange(1);
    // The amplifier reports band 3 of output 2 at 40 Hz +3 dB and of output 5 at +4 dB.
    for (uint8_t ch : {1, 4}) {
        const auto whole = static_cast<uint8_t>(ch == 1 ? 21 : 22);
        amp->sendWithNextAnswer(
            {CMD_DSP, dsp::EQ, OP_UPDATE, {0, 0, ch, 2, 2, 0x00, 0x28, 2, 0, whole, 0}});
    }
    runJob([&] { manager->link().Get_Main_Volume(); });
    EXPECT_EQ(view.bandRows[2].freqText, "40");
    EXPECT_EQ(view.bandRows[2].gainText, "3.0");
    EXPECT_TRUE(view.bandRows[2].pointOn);
    EXPECT_FLOAT_EQ(m().eqArray(4)[2].eqGain, 4.0f);  // the record takes it all the same
    EXPECT_NEAR(curvePeak(1), 3.0f, 0.5f);            // connected: the curve follows at once

    // The equalizer of output 2 reported bypassed: its rows show 0 dB, the button "restore".
    amp->sendWithNextAnswer({CMD_DSP, dsp::PEQ_BYPASS, OP_UPDATE, {0, 0, 1, 1, 1}});
    runJob([&] { manager->link().Get_Main_Volume(); });
    EXPECT_EQ(view.bandRows[2].gainText, "0.0");
    EXPECT_FALSE(view.bandRows[2].pointOn);
    EXPECT_TRUE(view.bypassShown);

    // A crossover report of output 2 shows in its crossover controls.
    amp->sendWithNextAnswer(
        {CMD_DSP, dsp::FILTER, OP_UPDATE, {0, 0, 1, 1, 2, 0x01, 0xF4, 4, 1, 0x13, 0x88, 2}});
    runJob([&] { manager->link().Get_Main_Volume(); });
    EXPECT_EQ(view.crossover[0], (CrossoverShown{2, 4, "500Hz", true}));
    EXPECT_EQ(view.crossover[1], (CrossoverShown{1, 2, "5000Hz", false}));
}

TEST_F(Equalizer, ReadBackRecomputesEveryCurve) {
    amp->editState([](emu::AmpState& s) {
        for (int ch = 0; ch < 4; ++ch)
            s.scenes[0].ch[ch].eq[12].gainWhole = static_cast<uint8_t>(18 + ch);
    });
    manager->DisconnectDevice();
    connect();
    // The four full-range outputs: a boost of 1, 2 and 3 dB at 250 Hz.
    for (int ch = 1; ch < 4; ++ch) EXPECT_NEAR(curvePeak(ch), static_cast<float>(ch), 0.5f) << ch;
}

}  // namespace
}  // namespace norvane
