// The other custom controls of the layouts: the factory, the program-selected button, the
// progress ring and the empty chart, built from a layout with their attributes.
#include <gtest/gtest.h>

#include <QImage>
#include <QTest>
#include <cmath>
#include <numbers>

#include "CustomControlsFixture.h"
#include "ui/toolkit/CCircleProgressUI.h"
#include "ui/toolkit/CSButtonUI.h"
#include "ui/toolkit/ControlAttributes.h"
#include "ui/toolkit/CustomControls.h"
#include "ui/toolkit/UIEqualizer.h"
#include "ui/toolkit/UIEqualizerAc.h"

namespace norvane::ui {
namespace {

using Summary = std::vector<std::string>;

TEST(CustomControlFactory, MakesTheLayoutsCustomClassesOnly) {
    QWidget parent;
    struct Case {
        const char* name;
        const char* className;  // null: not a custom control
    };
    for (const Case& c : std::vector<Case>{{"Curve", "norvane::ui::UIEqualizer"},
                                           {"SButton", "norvane::ui::CSButtonUI"},
                                           {"CircleProgress", "norvane::ui::CCircleProgressUI"},
                                           {"CurveAc", "norvane::ui::UIEqualizerAc"},
                                           {"QLabel", nullptr},
                                           {"curve", nullptr}}) {
        QWidget* w = createCustomControl(QString::fromLatin1(c.name), &parent);
        if (!c.className) {
            EXPECT_EQ(w, nullptr) << c.name;
            continue;
        }
        ASSERT_NE(w, nullptr) << c.name;
        EXPECT_STREQ(w->metaObject()->className(), c.className);
        EXPECT_EQ(w->parentWidget(), &parent);
    }
}

TEST(ControlAttributes, ColoursAndTextStyle) {
    EXPECT_EQ(parseArgb(QStringLiteral("#FF596274")), 0xff596274u);
    EXPECT_EQ(parseArgb(QStringLiteral("77777777")), 0x77777777u);
    EXPECT_FALSE(parseArgb(QStringLiteral("#GG000000")));
    EXPECT_FALSE(parseArgb(QStringLiteral("#1FF596274")));
    EXPECT_EQ(parseArgbList(QStringLiteral("#FF00FF00 #FFFF0000 #zz"), 12, 0xff646464),
              (std::vector<QRgb>{0xff00ff00, 0xffff0000, 0xff646464}));
    EXPECT_EQ(parseArgbList(QStringLiteral("#1 #2 #3"), 2, 0).size(), 2u);

    TextAttributes t;
    EXPECT_TRUE(t.apply("align", QStringLiteral("left")));
    EXPECT_TRUE(t.apply("wordbreak", QStringLiteral("true")));
    EXPECT_EQ(t.style.flags() & (Qt::AlignLeft | Qt::TextWordWrap),
              int(Qt::AlignLeft | Qt::TextWordWrap));
    EXPECT_TRUE(t.apply("valign", QStringLiteral("bottom")));  // one line again
    EXPECT_EQ(t.style.flags() & (Qt::AlignBottom | Qt::TextWordWrap), int(Qt::AlignBottom));
    EXPECT_TRUE(t.apply("textpadding", QStringLiteral("1,2,3,4")));
    EXPECT_EQ(t.padding, QMargins(1, 2, 3, 4));
    EXPECT_FALSE(t.apply("curvecolor", QStringLiteral("#FF000000")));
}

using CustomControls = test::CustomControlsWindow;

TEST_F(CustomControls, LayoutAttributesReachTheControls) {
    auto* eq = control<UIEqualizer>("equalizer");
    ASSERT_TRUE(eq);
    // "font" is an index here, though QWidget has a property of that name.
    EXPECT_EQ(eq->textAttributes().font, 2);
    EXPECT_EQ(eq->textAttributes().style.vertical, Qt::AlignVCenter);
    auto* button = control<CSButtonUI>("btn_mode");
    ASSERT_TRUE(button);
    EXPECT_TRUE(button->isSelected());
}

TEST_F(CustomControls, SelectedButtonStaysSelectedUntilTheProgramClearsIt) {
    auto* button = control<CSButtonUI>("btn_mode");
    ASSERT_TRUE(button);
    auto corner = [&] { return button->grab().toImage().pixel(3, 3); };
    // Painted selected from the start: the selected background fills the control.
    EXPECT_EQ(corner(), 0xffff0000u);
    for (int i = 0; i < 2; ++i) QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(window.summary(), Summary(2, "click btn_mode  -1"));
    EXPECT_TRUE(button->isSelected());
    EXPECT_EQ(corner(), 0xffff0000u);
    window.notes.clear();
    button->Selected(false);
    EXPECT_FALSE(button->isSelected());
    EXPECT_NE(corner(), 0xffff0000u);
    EXPECT_TRUE(window.notes.empty());  // a program change is not reported
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_FALSE(button->isSelected());
}

// The colour of the ring at `degrees` clockwise from 3 o'clock (90 is the bottom), halfway
// between its outer edge and the white inside.
QRgb ringAt(const QImage& image, double degrees) {
    const double a = degrees * std::numbers::pi / 180.0;
    const double r = 45.0;
    return image.pixel(static_cast<int>(std::lround(50.0 + r * std::cos(a))),
                       static_cast<int>(std::lround(50.0 + r * std::sin(a))));
}

TEST_F(CustomControls, RingSweepsClockwiseFromTheBottom) {
    auto* ring = control<CCircleProgressUI>("ring");
    ASSERT_TRUE(ring);
    ASSERT_EQ(ring->size(), QSize(100, 100));
    const QRgb fore = 0xff00ff00, back = 0xff0000ff;
    struct Case {
        int minimum, maximum, value;
        std::vector<double> foreAt, backAt;
    };
    const std::vector<Case> cases = {
        // A quarter: from the bottom to the left.
        {0, 100, 25, {100, 135, 170}, {80, 45, 0, 270, 190}},
        {0, 100, 100, {0, 90, 180, 270, 45, 315}, {}},
        // The minimum is not taken from the value: 50 of 20..120 is half the ring.
        {20, 120, 50, {100, 180, 260}, {280, 0, 80}},
        {0, 100, 0, {}, {0, 90, 180, 270}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.minimum << ".." << c.maximum << " " << c.value);
        ring->setRange(c.minimum, c.maximum);
        ring->setValue(c.value);
        const QImage image = ring->grab().toImage();
        for (double a : c.foreAt) EXPECT_EQ(ringAt(image, a), fore) << a;
        for (double a : c.backAt) EXPECT_EQ(ringAt(image, a), back) << a;
        EXPECT_EQ(image.pixel(50, 80), 0xffffffffu);  // inside the ring
    }
}

TEST_F(CustomControls, EmptyChartDrawsItsGridAndIgnoresThePointer) {
    auto* chart = control<UIEqualizerAc>("curve_ac");
    ASSERT_TRUE(chart);
    ASSERT_EQ(chart->size(), QSize(300, 100));
    const QImage image = chart->grab().toImage();
    const QRgb line = UIEqualizerAc::kLineColor;
    EXPECT_EQ(image.pixel(20, 50), line);   // 0 dB at half the height
    EXPECT_EQ(image.pixel(169, 20), line);  // 1 kHz
    EXPECT_EQ(image.pixel(0, 70), line);    // frame
    EXPECT_EQ(image.pixel(299, 70), line);  // frame
    EXPECT_NE(image.pixel(175, 44), line);  // nothing between the lines
    // Dotted at +5 dB (y 38): lines and gaps take turns.
    int on = 0;
    for (int x = 20; x < 60; ++x) on += image.pixel(x, 38) == line;
    EXPECT_GT(on, 10);
    EXPECT_LT(on, 30);

    QTest::mouseClick(chart, Qt::LeftButton, Qt::NoModifier, QPoint(100, 50));
    QTest::mouseMove(chart, QPoint(120, 60));
    EXPECT_TRUE(window.notes.empty());
    EXPECT_EQ(chart->grab().toImage(), image);
}

}  // namespace
}  // namespace norvane::ui
