// The output strips, the main volume and the amplifier switch: what the record holds, what the
// controls show and what the amplifier receives.
#include <cmath>

#include "control/MainVolume.h"
#include "device/protocol/Protocol.h"
#include "support/ControllerHarness.h"

namespace norvane {
namespace {

using namespace proto;

class Outputs : public test::ConnectedControllerTest {};

// "${off}" is the bottom of the range. The slider holds tenths of a dB, so -60 dB shows as -600.
// The TRIM payload names the channel twice (1, 1) and carries the attenuation as a positive byte,
// 60.
TEST_F(Outputs, VolumeEditOffSendsSixtyAndShowsOff) {
    manager->SetChVolumeEdit(1, "${off}");
    EXPECT_EQ(view.volumeSlider[1], -600);
    EXPECT_EQ(view.volumeText[1], "${off}");
    EXPECT_EQ(m().channels[1].gain, -60.0f);
    const auto got = sent();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0], (emu::ReceivedCommand{1, dsp::TRIM, OP_SET, {0, 0, 1, 1, 60}}));
    EXPECT_EQ(m().currChannel, 1);  // editing a channel selects it
}

// The strip's ceiling is 0 dB. "12dB" is clamped to it, and a step up from it sends nothing. A
// step down gives -1 dB, whose TRIM byte is 1, and the edit "abc" then brings the gain back up to
// 0 dB.
TEST_F(Outputs, VolumeEditClampsAndStepsStopAtTheLimits) {
    manager->SetChVolumeEdit(0, "12dB");
    EXPECT_EQ(view.volumeText[0], "0dB");
    EXPECT_TRUE(sent().empty());  // 0 dB already: nothing to send
    manager->SetChVolumeUp(0, true);
    EXPECT_TRUE(sent().empty());
    manager->SetChVolumeUp(0, false);
    EXPECT_EQ(m().channels[0].gain, -1.0f);
    EXPECT_EQ(sent().back().payload.back(), 1);
    manager->SetChVolumeEdit(0, "abc");  // not a number reads as 0
    EXPECT_EQ(m().channels[0].gain, 0.0f);
}

TEST_F(Outputs, SynchronizedOutputsMoveTogether) {
    // The two outputs start apart, at -10 dB and -2 dB. A synchronized move then keeps their
    // difference rather than copying one value onto the other.
    manager->SetChVolume(0, -100);
    manager->SetChVolume(1, -20);
    manager->SetChSynchronize(0, true);
    manager->SetChSynchronize(1, true);
    EXPECT_FALSE(view.linkEnabled);  // no linking while synchronized
    // Calling sent() alone drops the commands so far, so the next check sees only the edits that
    // follow.
    sent();
    manager->SetChVolume(0, -60);  // -10 dB to -6 dB: output 2 +4 dB, held at 0 dB
    EXPECT_EQ(m().channels[0].gain, -6.0f);
    EXPECT_EQ(m().channels[1].gain, 0.0f);
    EXPECT_EQ(view.volumeText[1], "0dB");
    const auto got = sent();
    // There is one TRIM per synchronized output. The second carries byte 0 because output 2 is
    // held at 0 dB.
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[1].payload, (std::vector<uint8_t>{0, 0, 1, 1, 0}));
    // Delays move together too.
    manager->SetChDelay(1, 2000);
    // The delay slider counts microseconds: 2000 on output 2 sets both synchronized outputs to 2.0
    // ms.
    EXPECT_EQ(m().channels[0].delay, 2.0f);
    manager->SetChSynchronize(1, false);
    manager->SetChSynchronize(0, false);
    // Linking is offered again only once neither output is synchronized.
    EXPECT_TRUE(view.linkEnabled);
}

// With output 1 already synchronized, synchronizing output 3 (index 2) gives it output 1's band-4
// gain and high-pass frequency. Payload byte 2 picks out the commands for index 2: all 31 bands
// and both filters are sent.
TEST_F(Outputs, SynchronizeCopiesEqualizerAndCrossoverAmongOutputsOneToFour) {
    m().eqArray(0)[3].eqGain = 5.0f;
    m().channels[0].crossover.hp.setFs(200);
    manager->SetChSynchronize(0, true);
    sent();
    manager->SetChSynchronize(2, true);
    EXPECT_EQ(m().eqArray(2)[3].eqGain, 5.0f);
    EXPECT_EQ(m().channels[2].crossover.hp.fs(), 200);
    const auto got = sent();
    int eq = 0, filters = 0;
    for (const auto& c : got) {
        eq += c.sub == dsp::EQ && c.payload[2] == 2;
        filters += c.sub == dsp::FILTER && c.payload[2] == 2;
    }
    EXPECT_EQ(eq, 31);
    EXPECT_EQ(filters, 2);
}

// The record stores the delay in milliseconds and the slider shows microseconds. In centimetres,
// 700 is above the range and clamps to 15 ms, which is shown as 519 cm. A negative entry clamps to
// 0.
TEST_F(Outputs, DelayUnits) {
    manager->SetDelayUnit(DelayUnit::Centimetres);
    manager->SetChDelayEdit(0, "700");
    EXPECT_EQ(m().channels[0].delay, 15.0f);
    EXPECT_EQ(view.delayText[0], "519 cm");
    EXPECT_EQ(view.delaySlider[0], 15000);
    manager->SetChDelayEdit(0, "-5");
    EXPECT_EQ(view.delayText[0], "0 cm");
    EXPECT_EQ(m().channels[0].delay, 0.0f);

    // The inch grid puts 204 in at 15 ms, so a stored delay is inches * 15 / 204. For example,
    // 10000 µs is 10 ms, which is exactly 136 in.
    manager->SetDelayUnit(DelayUnit::Inches);
    manager->SetChDelay(1, 10000);
    EXPECT_EQ(view.delayText[1], "136 in");
    EXPECT_EQ(m().channels[1].delay, 136.0f * 15.0f / 204.0f);
    manager->SetChDelay(1, 7000);  // 7 ms = 95.2 in: stored on the inch grid
    EXPECT_EQ(view.delayText[1], "95 in");
    EXPECT_EQ(m().channels[1].delay, 95.0f * 15.0f / 204.0f);

    const float before = m().channels[1].delay;
    // 95 in stores 95 * 15 / 204 ms, about 6.985 ms, and that is what the millisecond text then
    // shows.
    manager->SetDelayUnit(DelayUnit::Milliseconds);
    EXPECT_EQ(m().channels[1].delay, before);  // switching units changes nothing stored
    EXPECT_EQ(view.delayText[1], "6.985 ms");
    sent();
    // The DELAY payload carries the whole milliseconds (7), then the remaining microseconds in two
    // bytes (0, 6). So the step up from 6.985 ms lands at 7.006 ms.
    manager->SetChDelayUp(1, true);
    EXPECT_EQ(sent().back(), (emu::ReceivedCommand{1, dsp::DELAY, OP_SET, {0, 0, 1, 1, 7, 0, 6}}));
}

// linkAnswer 1 links left to right. Outputs pair as 1-2, 3-4 and 5-6, and linkOutputs holds each
// output's partner index. Linking also locks and disables the role buttons.
TEST_F(Outputs, LinkingTheResetRolesPairsAndCopiesLeftToRight) {
    m().eqArray(0)[0].eqGain = -4.0f;
    m().eqArray(1)[0].eqGain = 3.0f;
    view.linkAnswer = 1;
    manager->SetOutputLink();
    EXPECT_EQ(m().linkMode, 1);
    EXPECT_EQ(m().lockMode, 1);
    EXPECT_TRUE(view.linkChecked);
    EXPECT_TRUE(view.lockChecked);
    EXPECT_FALSE(view.roleButtonsEnabled);
    EXPECT_EQ(m().linkOutputs, (std::array<int32_t, 6>{1, 0, 3, 2, 5, 4}));
    EXPECT_EQ(m().eqArray(1)[0].eqGain, -4.0f);  // output 1 copied onto output 2
    std::vector<uint8_t> linkPayload;
    // Only the last CH_LINK command sent is kept for the check.
    for (const auto& c : sent()) {
        if (c.sub == dsp::CH_LINK) linkPayload = c.payload;
    }
    EXPECT_EQ(linkPayload, (std::vector<uint8_t>{0, 1, 3, 0, 1, 2, 3, 4, 5}));

    // A linked partner follows the volume.
    manager->SetChVolume(0, -150);
    // Output 1 was set to -15 dB (slider -150), and its linked partner, output 2, takes the same
    // gain.
    EXPECT_EQ(m().channels[1].gain, -15.0f);

    // Pressing again unlinks and unlocks.
    manager->SetOutputLink();
    // The second press clears the pairs, so linkOutputs goes back to -1, and a three-byte CH_LINK
    // with link off is sent.
    EXPECT_EQ(m().linkMode, 0);
    EXPECT_EQ(m().lockMode, 0);
    EXPECT_EQ(m().linkOutputs[0], -1);
    EXPECT_EQ(sent().back(), (emu::ReceivedCommand{1, dsp::CH_LINK, OP_SET, {0, 0, 0}}));
}

// linkAnswer 0 cancels and sends nothing. linkAnswer 2 copies right to left, so output 2's +3 dB
// band lands on output 1.
TEST_F(Outputs, RightToLeftAndCancel) {
    m().eqArray(1)[0].eqGain = 3.0f;
    view.linkAnswer = 0;
    manager->SetOutputLink();
    EXPECT_EQ(m().linkMode, 0);
    EXPECT_TRUE(sent().empty());
    view.linkAnswer = 2;
    manager->SetOutputLink();
    EXPECT_EQ(m().eqArray(0)[0].eqGain, 3.0f);
}

TEST_F(Outputs, NothingToLinkIsSaidSo) {
    // Only output 1 holds a role (21) and every other output is empty. With no pair to link, the
    // user gets a message and link mode stays off.
    for (int ch = 0; ch < 6; ++ch) m().outputs[ch] = ch == 0 ? 21 : 0;
    manager->SetOutputLink();
    EXPECT_EQ(view.messages.back(), "${not_linkable_tips}");
    EXPECT_EQ(m().linkMode, 0);
    EXPECT_FALSE(view.linkChecked);
}

TEST_F(Outputs, RolesTakeTheirCrossoverAndUnavailableRolesAreDisabled) {
    // Output 1 holds front left full range, so no front left role is open to output 2; output 2
    // may narrow its own front right full range, and output 1 its own.
    const auto items = manager->OutputMenuItems(1);
    // Output 2's menu lists 25 role items. Item 1 (front left high) is disabled, item 6 is marked
    // as in use, and item 7 stays enabled.
    ASSERT_EQ(items.size(), 25u);
    EXPECT_EQ(items[1].key, "output_menu_front_left_high_freq");
    EXPECT_FALSE(items[1].enabled);
    EXPECT_TRUE(items[6].inUse);
    EXPECT_TRUE(items[7].enabled);
    EXPECT_TRUE(manager->OutputMenuItems(0)[1].enabled);

    // A role is chosen by its menu key. This one stores role 1 and sets the high-pass frequency to
    // 3400 Hz.
    manager->SetOutputValue(0, "output_menu_front_left_high_freq");
    EXPECT_EQ(m().outputs[0], 1);
    EXPECT_EQ(m().channels[0].crossover.hp.fs(), 3400);
    EXPECT_EQ(view.roleText[0], "${front_left_tweeter}");
    const auto got = sent();
    // Four commands go out in order: the role, the high-pass (3400 sent high byte first as 0x0D,
    // 0x48, with payload byte 3 = 2), the low-pass, then TRIM.
    ASSERT_EQ(got.size(), 4u);
    EXPECT_EQ(got[0], (emu::ReceivedCommand{1, dsp::CH_TYPE, OP_SET, {0, 0, 0, 0, 1}}));
    EXPECT_EQ(got[1].payload, (std::vector<uint8_t>{0, 0, 0, 2, 3, 0x0D, 0x48, 2}));  // high-pass
    EXPECT_EQ(got[2].payload[3], 1);  // then low-pass
    EXPECT_EQ(got[3].sub, dsp::TRIM);
}

TEST_F(Outputs, OutputResetToEmptyOrDefault) {
    // view.answer picks the reset: 2 empties every role, 1 restores the default roles with a
    // high-pass slope of 4 on output 5, and 0 cancels. A cancel sends nothing, even after a volume
    // change.
    view.answer = 2;  // "${emptied}"
    manager->SetOutputReset();
    EXPECT_EQ(m().outputs, (std::array<int32_t, 6>{0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(view.roleText[3], "${empty}");
    view.answer = 1;  // "${default}"
    manager->SetOutputReset();
    EXPECT_EQ(m().outputs, (std::array<int32_t, 6>{6, 12, 15, 18, 22, 23}));
    EXPECT_EQ(m().channels[4].crossover.hp.slope(), 4);
    view.answer = 0;
    manager->SetChVolume(0, -50);
    sent();
    manager->SetOutputReset();
    EXPECT_TRUE(sent().empty());
}

TEST_F(Outputs, UnlockEndsLinking) {
    // Linking locks as well. Answering 1 to the unlock then ends both modes and frees the role
    // buttons, with CH_LINK sent just before CH_LOCK.
    manager->SetOutputLink();
    sent();
    view.answer = 1;
    manager->SetOutpuLock();
    EXPECT_EQ(m().lockMode, 0);
    EXPECT_EQ(m().linkMode, 0);
    EXPECT_TRUE(view.roleButtonsEnabled);
    const auto got = sent();
    ASSERT_GE(got.size(), 2u);
    EXPECT_EQ(got[got.size() - 2].sub, dsp::CH_LINK);
    EXPECT_EQ(got.back(), (emu::ReceivedCommand{1, dsp::CH_LOCK, OP_SET, {0, 0}}));
}

TEST_F(Outputs, MainVolumePositions) {
    // Positions run from 1 (66 dB of attenuation) to 40 (0 dB), and position 10 gives 24.75 dB.
    // The sent byte drops the fraction, so 24.75 becomes 24. Position 0 sends 66 like position 1
    // and shows "${off}".
    EXPECT_EQ(mainVolumeAttenuation(40), 0.0);
    EXPECT_EQ(mainVolumeAttenuation(1), 66.0);
    EXPECT_NEAR(mainVolumeAttenuation(10), 24.75, 1e-12);
    const std::pair<int, uint8_t> cases[] = {{40, 0}, {1, 66}, {10, 24}, {0, 66}};
    for (auto [position, sentByte] : cases) {
        manager->SetMainVolume(position);
        EXPECT_EQ(sent().back().payload, (std::vector<uint8_t>{sentByte})) << position;
    }
    EXPECT_EQ(view.mainText, "${off}");
    // "55" is above the top and clamps to position 40. The single command left is that edit's own;
    // the step up at the top adds none.
    manager->SetMainVolumeEdit("55");
    EXPECT_EQ(view.mainPosition, 40);
    manager->SetMainVolumeUp(true);  // at the top: nothing
    EXPECT_EQ(sent().size(), 1u);
    manager->SetMainVolumeEdit("${off}");
    EXPECT_EQ(m().mainVolume, 0);
}

TEST_F(Outputs, MuteMainMuteAndAmplifier) {
    // Each edit sends one command, in call order. Switching the amplifier from on to off is sent
    // as AMP_MUTE 1, which the emulated amplifier records as ampMute 1.
    manager->SetChMute(3, true);
    manager->SetChPhase(4, true);
    manager->SetMainMute(true);
    manager->SetAmpOnOff();
    EXPECT_EQ(m().channels[3].mute, 1);
    EXPECT_EQ(m().channels[4].phase, 1);
    EXPECT_EQ(m().ampOn, 0);
    EXPECT_FALSE(view.ampOn);
    const auto got = sent();
    ASSERT_EQ(got.size(), 4u);
    EXPECT_EQ(got[0], (emu::ReceivedCommand{1, dsp::MUTE_CH, OP_SET, {0, 0, 3, 3, 1}}));
    EXPECT_EQ(got[1], (emu::ReceivedCommand{1, dsp::PHASE, OP_SET, {0, 0, 4, 4, 1}}));
    EXPECT_EQ(got[2], (emu::ReceivedCommand{1, dsp::MUTE, OP_SET, {1}}));
    EXPECT_EQ(got[3], (emu::ReceivedCommand{1, dsp::AMP_MUTE, OP_SET, {1}}));
    EXPECT_EQ(amp->state().ampMute, 1);
}

TEST_F(Outputs, EditsWhileDisconnectedAreDropped) {
    manager->DisconnectDevice();
    amp->clearReceived();
    manager->SetChVolume(2, -100);
    // Disconnected, the record and controls still follow the edit; only the sending stops.
    EXPECT_EQ(m().channels[2].gain, -10.0f);  // the record still changes
    EXPECT_TRUE(amp->received().empty());
}

}  // namespace
}  // namespace norvane

namespace norvane {
namespace {

// This fixture is not connected at start. The tests edit the amplifier's state first, and
// connect() then reads it back into the controls.
class DeviceToControls : public test::ControllerTest {};

TEST_F(DeviceToControls, ReadBackValuesReachTheControls) {
    // In the device values, a gain of -12 shows as "-12dB" (slider -120). Delay 4 ms plus 29 µs
    // shows as "4.029 ms" (slider 4029). Gain -60 shows as off, and main level -60 maps to
    // position 1.
    amp->editState([](emu::AmpState& s) {
        s.scenes[0].ch[2].gain = -12;
        s.scenes[0].ch[3].delayMs = 4;
        s.scenes[0].ch[3].delayUs = 29;
        s.scenes[0].ch[0].gain = -60;
        s.scenes[0].link = 1;
        s.scenes[0].lock = 1;
        s.mainLevel = -60;
    });
    connect();
    EXPECT_EQ(view.volumeText[2], "-12dB");
    EXPECT_EQ(view.volumeSlider[2], -120);
    EXPECT_EQ(view.volumeText[0], "${off}");
    EXPECT_EQ(view.delayText[3], "4.029 ms");
    EXPECT_EQ(view.delaySlider[3], 4029);
    EXPECT_TRUE(view.linkChecked);
    EXPECT_TRUE(view.lockChecked);
    EXPECT_FALSE(view.roleButtonsEnabled);
    EXPECT_EQ(view.mainPosition, 1);
    EXPECT_EQ(view.roleText[4], "${left_subwoofer_freq}");
    // The linked partner of the current channel is selected with it.
    EXPECT_EQ(view.selection, (std::array<bool, 6>{true, true, false, false, false, false}));
    EXPECT_EQ(view.checkedSpeakers, (std::vector<int>{6, 12}));
}

}  // namespace
}  // namespace norvane
