// Dragging the main window's sliders with the mouse, as a person does: press on the handle,
// move, release. The handle follows, the edit shows the value live, and the amplifier receives
// the values as they go and the final one last.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QSlider>
#include <QTest>
#include <functional>

#include "MainWndFixture.h"
#include "control/MainVolume.h"
#include "device/protocol/Encoding.h"
#include "device/protocol/Protocol.h"

namespace norvane::ui {
namespace {

using namespace proto;

class SliderDrag : public MainWndDevice {
protected:
    void SetUp() override {
        MainWndDevice::SetUp();
        connectByButton();
        sent();
    }
};

TEST_F(SliderDrag, MainVolumeFollowsTheHandleAndSendsEachPosition) {
    auto* slider = ctl<QSlider>(QStringLiteral("slider_main_volume"));
    auto* edit = ctl<QLineEdit>(QStringLiteral("edit_main_volume"));
    const int start = slider->value();
    ASSERT_LT(start, 30);
    test::dragSlider(slider, {start + 4, start + 9, 30}, [&](int stop) {
        EXPECT_EQ(slider->value(), stop);
        EXPECT_EQ(edit->text(), QString::number(stop));
    });
    EXPECT_EQ(slider->value(), 30);
    const auto got = payloadsOf(dsp::MAIN_VOLUME);
    ASSERT_FALSE(got.empty());
    // Attenuations only fall while the handle rises: no old position is ever sent back.
    for (size_t i = 1; i < got.size(); ++i) EXPECT_LE(got[i][0], got[i - 1][0]);
    EXPECT_LT(got.front()[0], encodeSignedByte(mainVolumeAttenuation(start)));
    EXPECT_EQ(got.back(), (std::vector<uint8_t>{encodeSignedByte(mainVolumeAttenuation(30))}));
}

TEST_F(SliderDrag, ChannelVolumeFollowsTheHandleAndEndsOnTheReleasedValue) {
    auto* slider = ctl<QSlider>(QStringLiteral("slider_ch_volume_2"));
    auto* edit = ctl<QLineEdit>(QStringLiteral("edit_ch_volume_2"));
    ASSERT_EQ(slider->value(), 0);
    test::dragSlider(slider, {-100, -250, -300}, [&](int stop) {
        EXPECT_NEAR(slider->value(), stop, 10);
        EXPECT_EQ(edit->text(), QStringLiteral("%1dB").arg(slider->value() / 10));
    });
    const int final = slider->value();
    EXPECT_NEAR(final, -300, 10);
    const auto got = payloadsOf(dsp::TRIM);
    ASSERT_FALSE(got.empty());
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i][2], 2);  // channel 2 only
        EXPECT_GT(got[i][4], 0);  // never the old 0 dB again
        if (i > 0) {
            EXPECT_GE(got[i][4], got[i - 1][4]);
        }
    }
    EXPECT_EQ(got.back()[4], -final / 10);
    EXPECT_EQ(amp()->state().scenes[0].ch[2].gain, final / 10);
}

TEST_F(SliderDrag, DelaySliderOfTheEditedChannelDragsToItsValue) {
    // The delay slider shows while its channel's delay edit has the focus.
    auto* edit = ctl<QLineEdit>(QStringLiteral("edit_ch_delay_4"));
    QTest::mouseClick(edit, Qt::LeftButton);
    auto* slider = ctl<QSlider>(QStringLiteral("slider_ch_delay_4"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return slider->isVisible(); }, 2000));
    test::dragSlider(slider, {3000, 8000, 12000},
                     [&](int stop) { EXPECT_NEAR(slider->value(), stop, 200); });
    const int final = slider->value();
    EXPECT_NEAR(final, 12000, 200);
    EXPECT_EQ(edit->text(), QStringLiteral("%1 ms").arg(final / 1000.0, 0, 'f', 3));
    const auto got = payloadsOf(dsp::DELAY);
    ASSERT_FALSE(got.empty());
    auto micros = [](const std::vector<uint8_t>& p) { return p[4] * 1000 + (p[5] << 8 | p[6]); };
    for (size_t i = 1; i < got.size(); ++i) EXPECT_GE(micros(got[i]), micros(got[i - 1]));
    EXPECT_EQ(micros(got.back()), final);
    const emu::AmpState state = amp()->state();
    const emu::ChannelWire& held = state.scenes[0].ch[4];
    EXPECT_EQ(held.delayMs * 1000 + held.delayUs, final);
}

}  // namespace
}  // namespace norvane::ui
