// The response chart of the main window dragged with the mouse: a band marker (its gain, and its
// frequency in parametric mode) and a crossover handle reach the amplifier, and the band row and
// crossover controls follow.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLineEdit>
#include <QTest>

#include "MainWndFixture.h"
#include "ui/toolkit/SkinText.h"
#include "ui/toolkit/UIEqualizer.h"

namespace norvane::ui {
namespace {

class CurveDrag : public MainWndDevice {
protected:
    void SetUp() override {
        MainWndDevice::SetUp();
        connectByButton();
        chart = ctl<UIEqualizer>(QStringLiteral("equalizer"));
        ASSERT_NE(chart, nullptr);
        ASSERT_EQ(chart->bandCount(), 31);
        sent();
    }
    // Output 1 as the amplifier holds it once everything queued has been sent.
    emu::ChannelWire output1() {
        EXPECT_TRUE(window.manager().link().WaitQueueIdle(5000));
        return amp()->state().scenes[0].ch[0];
    }
    // Band b as the amplifier holds it: frequency, and gain in tenths of a dB.
    std::pair<int, int> held(int b) {
        const emu::EqWire w = output1().eq[static_cast<size_t>(b)];
        return {w.freq, (w.gainWhole - 18) * 10 + w.gainTenths};
    }
    // Presses at `from`, moves in `steps` even steps to `to` and releases there.
    void drag(QPoint from, QPoint to, int steps) {
        QTest::mousePress(chart, Qt::LeftButton, Qt::NoModifier, from);
        for (int i = 1; i <= steps; ++i) QTest::mouseMove(chart, from + (to - from) * i / steps);
        QTest::mouseRelease(chart, Qt::LeftButton, Qt::NoModifier, to);
    }
    // Drags band b's marker by `by`.
    void dragBand(int b, QPoint by, int steps) {
        const QPoint from = chart->markerRect(b).center();
        drag(from, from + by, steps);
    }
    QString text(const QString& name) { return ctl<QLineEdit>(name)->text(); }
    int tenths(float db) { return static_cast<int>(std::lround(db * 10.0f)); }

    UIEqualizer* chart = nullptr;
};

TEST_F(CurveDrag, DraggingAMarkerSetsTheBandsGainOnTheAmplifier) {
    const int before = held(9).first;
    dragBand(9, QPoint(30, -40), 8);

    const curve::EqualizerBand band = chart->band(9);
    ASSERT_GT(band.gain, 3.0f);
    EXPECT_EQ(band.freq, before);  // graphic mode: the gain alone
    EXPECT_EQ(held(9), std::make_pair(before, tenths(band.gain)));
    EXPECT_EQ(text(QStringLiteral("eq_gain_9")), QString::number(band.gain, 'f', 1));
    EXPECT_TRUE(ctl<QAbstractButton>(QStringLiteral("pt_enable_9"))->isChecked());
    EXPECT_EQ(output1().bypass, 0);
    EXPECT_EQ(ctl<QAbstractButton>(QStringLiteral("btn_bypass"))->text(),
              resolveText(QStringLiteral("${bypass_eq}")));

    // Dragged back onto the 0 dB line, the last band with a gain bypasses the output again.
    dragBand(9, QPoint(0, chart->height()), 4);
    EXPECT_EQ(held(9).second, -180);  // held at the chart's floor, -18 dB
    const QPoint from = chart->markerRect(9).center();
    drag(from, QPoint(from.x(), chart->bandPoint(0).y()), 4);  // band 1 lies on 0 dB
    EXPECT_EQ(held(9).second, 0);
    EXPECT_EQ(output1().bypass, 1);
}

TEST_F(CurveDrag, InParametricModeAMarkerCarriesItsFrequency) {
    EXPECT_EQ(noticeAfter([&] {
                  QTest::mouseClick(ctl<QAbstractButton>(QStringLiteral("btn_arg_eq")),
                                    Qt::LeftButton);
              }),
              resolveText(QStringLiteral("${peq_mode_tips}")));
    ASSERT_TRUE(chart->dragAllDirection());
    const int before = held(12).first;
    dragBand(12, QPoint(60, -20), 6);

    const curve::EqualizerBand band = chart->band(12);
    EXPECT_GT(band.freq, before);
    EXPECT_EQ(held(12), std::make_pair(band.freq, tenths(band.gain)));
    EXPECT_EQ(text(QStringLiteral("eq_freq_12")), QString::number(band.freq));
}

TEST_F(CurveDrag, TheHighPassHandleMovesBeforeAnyBandWasPicked) {
    // No band has been hovered or picked: the chart names none, and the corner still moves.
    ASSERT_TRUE(chart->property("userdata").toString().isEmpty());
    const QPoint h = chart->highPassRect().center();
    drag(h, h + QPoint(chart->width() / 3, 0), 5);

    const int hz = chart->hpFreq();
    ASSERT_GT(hz, 80);
    EXPECT_EQ(output1().hp.freq, hz);
    EXPECT_EQ(text(QStringLiteral("hp_freq")), QStringLiteral("%1Hz").arg(hz));
}

}  // namespace
}  // namespace norvane::ui
