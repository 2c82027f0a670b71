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

TEST_F(Equalizer, BandReportsRefreshTheEditorOfTheirOutputOnly) {
    manager->SetCurChannelChange(1);
    view.selectedChannels.clear();
    // The amplifier reports a band of output 1, then of output 4, with the next answer.
    for (uint8_t ch : {1, 4}) {
        amp->sendWithNextAnswer(
            {CMD_DSP, dsp::EQ, OP_UPDATE, {0, 0, ch, 2, 2, 0x00, 0x28, 2, 0, 21, 0}});
    }
    runJob([&] { manager->link().Get_Main_Volume(); });
    EXPECT_EQ(view.selectedChannels, std::vector<int>{1});
    EXPECT_FLOAT_EQ(m().eqArray(4)[2].eqGain, 3.0f);  // the record takes it all the same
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
