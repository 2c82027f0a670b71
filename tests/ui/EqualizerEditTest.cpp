// The equalizer editor of the main window used as a person uses it: typing into the band edits
// and leaving them, the wheel over an edit, dragging a band's gain slider, the band points, the
// crossover combo boxes by keyboard and the bypass button with its question. Each is checked
// against what the virtual amplifier received and holds.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QListView>
#include <QSlider>
#include <QTest>

#include "MainWndFixture.h"
#include "device/protocol/Protocol.h"
#include "ui/toolkit/SkinText.h"

namespace norvane::ui {
namespace {

using namespace proto;

class EqualizerEdit : public MainWndDevice {
protected:
    void SetUp() override {
        MainWndDevice::SetUp();
        connectByButton();
        sent();
    }
    // Output 1 as the amplifier holds it once everything queued has been sent.
    emu::ChannelWire output1() {
        EXPECT_TRUE(window.manager().link().WaitQueueIdle(5000));
        return amp()->state().scenes[0].ch[0];
    }
    // Its band b: frequency and gain in tenths of a dB.
    std::pair<int, int> held(int b) {
        const emu::EqWire w = output1().eq[b];
        return {w.freq, (w.gainWhole - 18) * 10 + w.gainTenths};
    }
    QLineEdit* edit(const char* pattern, int b) {
        return ctl<QLineEdit>(QString::asprintf(pattern, b));
    }
    // Clicks into an edit, replaces its text by typing and leaves it with `leave`.
    void typeInto(QLineEdit* e, const char* text, const std::function<void()>& leave) {
        QTest::mouseClick(e, Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return e->hasFocus(); }, 2000));
        e->selectAll();
        QTest::keyClicks(e, QString::fromLatin1(text));
        leave();
    }
    void clickOn(const char* name) {
        QTest::mouseClick(ctl<QAbstractButton>(QString::fromLatin1(name)), Qt::LeftButton);
    }
};

TEST_F(EqualizerEdit, TypedValuesAreCommittedWhenTheEditIsLeft) {
    // Graphic mode: only the gains take input.
    EXPECT_FALSE(edit("eq_freq_%d", 5)->isEnabled());
    typeInto(edit("eq_gain_%d", 5), "4.5",
             [&] { QTest::mouseClick(ctl(QStringLiteral("edit_main_volume")), Qt::LeftButton); });
    EXPECT_EQ(held(5), std::make_pair(63, 45));
    EXPECT_EQ(ctl<QSlider>(QStringLiteral("eq_slider_5"))->value(), 45);
    EXPECT_TRUE(ctl<QAbstractButton>(QStringLiteral("pt_enable_5"))->isChecked());

    EXPECT_EQ(noticeAfter([&] { clickOn("btn_arg_eq"); }),
              resolveText(QStringLiteral("${peq_mode_tips}")));
    ASSERT_TRUE(edit("eq_freq_%d", 5)->isEnabled());
    typeInto(edit("eq_freq_%d", 5), "1k5",
             [&] { QTest::keyClick(edit("eq_freq_%d", 5), Qt::Key_Return); });  // on to its Q
    EXPECT_EQ(edit("eq_freq_%d", 5)->text(), QStringLiteral("1500"));
    EXPECT_EQ(held(5), std::make_pair(1500, 45));

    auto* lowPass = ctl<QLineEdit>(QStringLiteral("lp_freq"));
    typeInto(lowPass, "8k", [&] { QTest::keyClick(lowPass, Qt::Key_Return); });
    EXPECT_EQ(lowPass->text(), QStringLiteral("8000Hz"));
    EXPECT_EQ(output1().lp.freq, 8000);
}

TEST_F(EqualizerEdit, TheWheelOverAnEditStepsItsValue) {
    for (int step = 0; step < 3; ++step) test::turnWheel(edit("eq_gain_%d", 7), 120);
    test::turnWheel(edit("eq_gain_%d", 7), -120);
    EXPECT_EQ(edit("eq_gain_%d", 7)->text(), QStringLiteral("0.2"));
    EXPECT_EQ(held(7), std::make_pair(100, 2));
    sent();
    // A frequency edit that takes no input (graphic mode) takes no wheel either.
    test::turnWheel(edit("eq_freq_%d", 7), 120);
    EXPECT_TRUE(payloadsOf(dsp::EQ).empty());
    EXPECT_EQ(held(7).first, 100);
    // The high-pass corner steps on the logarithmic scale.
    test::turnWheel(ctl(QStringLiteral("hp_freq")), 120);
    EXPECT_EQ(ctl<QLineEdit>(QStringLiteral("hp_freq"))->text(), QStringLiteral("21Hz"));
    EXPECT_EQ(output1().hp.freq, 21);
}

TEST_F(EqualizerEdit, DraggingABandSliderFollowsTheHandle) {
    auto* slider = ctl<QSlider>(QStringLiteral("eq_slider_3"));
    auto* gain = edit("eq_gain_%d", 3);
    test::dragSlider(slider, {30, 60, 90}, [&](int stop) {
        EXPECT_NEAR(slider->value(), stop, 10);
        EXPECT_EQ(gain->text(), QString::number(slider->value() / 10.0, 'f', 1));
    });
    const int final = slider->value();
    EXPECT_NEAR(final, 90, 10);
    const auto got = payloadsOf(dsp::EQ);
    ASSERT_FALSE(got.empty());
    auto tenths = [](const std::vector<uint8_t>& p) { return (p[8] - 18) * 10 + p[9]; };
    for (size_t i = 1; i < got.size(); ++i) EXPECT_GE(tenths(got[i]), tenths(got[i - 1]));
    EXPECT_EQ(tenths(got.back()), final);
    EXPECT_EQ(held(3).second, final);
}

TEST_F(EqualizerEdit, ABandPointSwitchesTheBandOffAndOn) {
    typeInto(edit("eq_gain_%d", 2), "6",
             [&] { QTest::mouseClick(ctl(QStringLiteral("edit_main_volume")), Qt::LeftButton); });
    sent();
    auto* point = ctl<QAbstractButton>(QStringLiteral("pt_enable_2"));
    const struct {
        bool on;
        const char* gain;
        int slider, held;
    } clicks[] = {{false, "0.0", 0, 0}, {true, "6.0", 60, 60}};
    for (const auto& c : clicks) {
        QTest::mouseClick(point, Qt::LeftButton);
        EXPECT_EQ(point->isChecked(), c.on);
        EXPECT_EQ(edit("eq_gain_%d", 2)->text(), QString::fromLatin1(c.gain));
        EXPECT_EQ(ctl<QSlider>(QStringLiteral("eq_slider_2"))->value(), c.slider);
        EXPECT_EQ(payloadsOf(dsp::EQ).size(), 1u);
        EXPECT_EQ(held(2).second, c.held);
    }
}

TEST_F(EqualizerEdit, LinkwitzRileyChosenByKeyboardHidesTheOddSlopes) {
    auto* type = ctl<QComboBox>(QStringLiteral("hp_type"));
    auto* slope = ctl<QComboBox>(QStringLiteral("hp_slop"));
    auto* slopes = qobject_cast<QListView*>(slope->view());
    ASSERT_EQ(type->currentIndex(), 3);  // Bessel
    type->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return type->hasFocus(); }, 2000));
    QTest::keyClick(type, Qt::Key_Up);
    EXPECT_EQ(type->currentIndex(), 2);
    EXPECT_EQ(output1().hp.type, 2);
    for (int odd : {1, 3, 5, 7}) EXPECT_TRUE(slopes->isRowHidden(odd)) << odd;
    // The keys pass over the hidden slopes: from "off" down to 12 dB per octave.
    slope->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return slope->hasFocus(); }, 2000));
    QTest::keyClick(slope, Qt::Key_Down);
    EXPECT_EQ(slope->currentIndex(), 2);
    EXPECT_EQ(payloadsOf(dsp::FILTER).back(), (std::vector<uint8_t>{0, 0, 0, 2, 2, 0, 20, 2}));
    // Butterworth offers every slope again; the type combo never offers "off".
    QTest::keyClick(type, Qt::Key_Up);
    EXPECT_EQ(type->currentIndex(), 1);
    QTest::keyClick(type, Qt::Key_Up);
    EXPECT_EQ(type->currentIndex(), 1);
    EXPECT_FALSE(slopes->isRowHidden(3));
}

TEST_F(EqualizerEdit, BypassButtonAsksThenBypassesAndRestores) {
    typeInto(edit("eq_gain_%d", 9), "-3",
             [&] { QTest::mouseClick(ctl(QStringLiteral("edit_main_volume")), Qt::LeftButton); });
    auto* button = ctl<QAbstractButton>(QStringLiteral("btn_bypass"));
    EXPECT_EQ(button->text(), resolveText(QStringLiteral("${bypass_eq}")));
    const struct {
        const char* question;
        int bypass;
        const char* buttonText;
        const char* gain;
    } clicks[] = {
        {"${bypass_all_eq_tips}", 1, "${restore_eq}", "0.0"},
        {"${restore_all_eq_tips}", 0, "${bypass_eq}", "-3.0"},
    };
    for (const auto& c : clicks) {
        EXPECT_EQ(noticeAfter([&] { clickOn("btn_bypass"); }),
                  resolveText(QString::fromLatin1(c.question)));
        EXPECT_EQ(
            payloadsOf(dsp::PEQ_BYPASS),
            (std::vector<std::vector<uint8_t>>{{0, 0, 0, 0, static_cast<uint8_t>(c.bypass)}}));
        EXPECT_EQ(output1().bypass, c.bypass);
        EXPECT_EQ(button->text(), resolveText(QString::fromLatin1(c.buttonText)));
        EXPECT_EQ(edit("eq_gain_%d", 9)->text(), QString::fromLatin1(c.gain));
    }
}

}  // namespace
}  // namespace norvane::ui
