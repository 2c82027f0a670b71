/*
 * Builds a RecordingWindow from the "controls.ui" test layout before each test. The tests then
 * check what the layout builder produces: widget classes, user data, visibility and window size.
 * They also cover rows built repeatedly from one layout with an index substituted, texts written
 * as "${key}" that refresh on retranslate, and display scaling. Scales are given in DPI-like
 * values where 96 is 100 %, so 120 is 125 % and 144 is 150 %.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>

#include "UiTestSupport.h"
#include "ui/toolkit/LayoutBuilder.h"
#include "ui/toolkit/Skin.h"
#include "ui/toolkit/SkinEdit.h"
#include "ui/toolkit/SkinSlider.h"
#include "ui/toolkit/SkinText.h"

namespace norvane::ui {
namespace {

using test::LanguageScope;
using test::RecordingWindow;

class LayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Every test starts from a freshly built window; a failed build stops the test before its
        // body runs.
        ASSERT_TRUE(window.buildLayoutFromData(test::testData("controls.ui")));
    }
    RecordingWindow window;
};

TEST_F(LayoutTest, CreatesNamedControlsWithTheirUserData) {
    const struct {
        const char* name;
        const char* type;
        const char* userData;
    } cases[] = {
        {"title", "QLabel", ""},
        {"btn_plain", "QPushButton", "7"},
        {"check_a", "QCheckBox", "2"},
        {"radio_1", "QRadioButton", ""},
        {"edit_value", "norvane::ui::SkinEdit", "3"},
        {"slider_value", "norvane::ui::SkinSlider", "4"},
        {"combo_kind", "QComboBox", ""},
        {"list_scenes", "QListWidget", ""},
        {"progress", "QProgressBar", ""},
    };
    for (const auto& c : cases) {
        QWidget* w = window.findControl(QString::fromLatin1(c.name));
        ASSERT_NE(w, nullptr) << c.name;
        // className gives the namespaced name for the program's own widget classes, as the
        // SkinEdit and SkinSlider cases show.
        EXPECT_STREQ(w->metaObject()->className(), c.type) << c.name;
        EXPECT_EQ(userData(w), QString::fromLatin1(c.userData)) << c.name;
    }
    EXPECT_EQ(window.findControl<QProgressBar>(QStringLiteral("progress"))->value(), 40);
    EXPECT_TRUE(window.findControl(QStringLiteral("btn_hidden"))->isHidden());
    EXPECT_FALSE(window.findControl(QStringLiteral("btn_plain"))->isHidden());
    // The window size is the layout's own at the default scale.
    EXPECT_EQ(window.size(), QSize(400, 300));

    LayoutBuilder builder(test::skin());
    QWidget parent;
    // An unknown layout name yields no widget but leaves a non-empty error text.
    EXPECT_EQ(builder.build(QStringLiteral("XML_NOT_THERE"), &parent), nullptr);
    EXPECT_FALSE(builder.errorText().isEmpty());
}

TEST_F(LayoutTest, RowLayoutsTakeTheirIndex) {
    QWidget* rows = window.findControl(QStringLiteral("rows"));
    LayoutBuilder builder(test::skin());
    // The same row layout is built three times into one parent with index 0, 1 and 2. Names and
    // user data take the index, while the button text shows index + 1, so index 0 gives
    // "row_btn_0" showing "CH1".
    for (int i = 0; i < 3; ++i)
        ASSERT_NE(builder.buildFromData(test::testData("row.ui"), rows, i), nullptr);
    for (int i = 0; i < 3; ++i) {
        auto* button = window.findControl<QPushButton>(QStringLiteral("row_btn_%1").arg(i));
        ASSERT_NE(button, nullptr) << i;
        EXPECT_EQ(userData(button), QString::number(i));
        EXPECT_EQ(button->text(), QStringLiteral("CH%1").arg(i + 1));
        EXPECT_EQ(userData(window.findControl(QStringLiteral("row_edit_%1").arg(i))),
                  QString::number(i));
    }
    // No control keeps the name from before substitution.
    EXPECT_EQ(window.findControl(QStringLiteral("row_btn_%d")), nullptr);

    // A row of the package built into a window is wired and scaled with it.
    window.setDisplayScale(120);
    QWidget* strip = window.buildInto(rows, QStringLiteral("XML_CHANNEL_STRIP"), 4);
    ASSERT_NE(strip, nullptr);
    // 190 × 1.25 is 237.5, which ends up as 238.
    EXPECT_EQ(strip->minimumSize(), QSize(195, 238));  // 156 x 190 at 125 %
    auto* enable = window.findControl<QPushButton>(QStringLiteral("ch_enable_4"));
    ASSERT_NE(enable, nullptr);
    EXPECT_EQ(enable->text(), QStringLiteral("CH5"));
    enable->click();
    ASSERT_FALSE(window.notes.empty());
    // The first recorded note is the click on the strip's button, so buildInto connected the row
    // to the window.
    EXPECT_EQ(window.summary().front(), "click ch_enable_4 4 -1");
}

TEST_F(LayoutTest, TextsFollowTheLanguage) {
    auto* title = window.findControl<QLabel>(QStringLiteral("title"));
    auto* button = window.findControl<QPushButton>(QStringLiteral("btn_plain"));
    auto* check = window.findControl<QCheckBox>(QStringLiteral("check_a"));
    auto* edit = window.findControl<QLineEdit>(QStringLiteral("edit_value"));
    auto* other = window.findControl<QLineEdit>(QStringLiteral("edit_other"));
    auto* combo = window.findControl<QComboBox>(QStringLiteral("combo_kind"));
    auto* list = window.findControl<QListWidget>(QStringLiteral("list_scenes"));
    // The key goes through the toolkit's setText, so the edit remembers it for retranslation.
    setText(other, QStringLiteral("${off}"));
    other->setText(QStringLiteral("-12"));  // the program wrote a value itself: no longer a key

    const struct {
        const char* language;
        const char* title;
        const char* tip;
        const char* button;
        const char* edit;
        const char* item0;
    } cases[] = {
        {"en", "Notice", "Close", "OK", "Off", "Optical"},
        {"cn_zh", "提示", "关闭", "确定", "关", "光纤"},
        {"en", "Notice", "Close", "OK", "Off", "Optical"},
    };
    // English, then Chinese, then English again. The third pass shows the texts are rebuilt from
    // their keys rather than from what was shown before.
    for (const auto& c : cases) {
        LanguageScope scope(c.language);
        window.retranslate();
        EXPECT_EQ(title->text(), QString::fromUtf8(c.title)) << c.language;
        EXPECT_EQ(title->toolTip(), QString::fromUtf8(c.tip)) << c.language;
        EXPECT_EQ(button->text(), QString::fromUtf8(c.button)) << c.language;
        EXPECT_EQ(edit->text(), QString::fromUtf8(c.edit)) << c.language;
        EXPECT_EQ(combo->itemText(0), QString::fromUtf8(c.item0)) << c.language;
        EXPECT_EQ(list->item(0)->text(), QString::fromUtf8(c.item0)) << c.language;
        // Texts written without a key stay the same in every language.
        EXPECT_EQ(check->text(), QStringLiteral("plain text"));
        EXPECT_EQ(combo->itemText(2), QStringLiteral("fixed"));
        EXPECT_EQ(other->text(), QStringLiteral("-12"));
    }
    // text() returns the stored key, not the shown translation.
    EXPECT_EQ(text(title), QStringLiteral("${tips}"));  // the key is kept
    EXPECT_EQ(text(other), QStringLiteral("-12"));

    // Text the user typed survives a language switch.
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("25"));
    {
        LanguageScope scope("cn_zh");
        window.retranslate();
        EXPECT_EQ(edit->text(), QStringLiteral("25"));
    }
    // A key with a line break shows two lines.
    setText(title, QStringLiteral("${device_connect_fail}"));
    EXPECT_TRUE(title->text().contains(QLatin1Char('\n')));
}

TEST_F(LayoutTest, DisplayScaleScalesGeometryStyleAndImages) {
    auto* title = window.findControl<QLabel>(QStringLiteral("title"));
    const QRect base = window.findControl(QStringLiteral("btn_plain"))->geometry();
    // 144 / 96 is 1.5, so 400 × 300 becomes 600 × 450 and each geometry value is multiplied by
    // 3/2.
    window.setDisplayScale(144);
    EXPECT_EQ(window.size(), QSize(600, 450));
    EXPECT_EQ(window.minimumSize(), window.maximumSize());  // fixed: not resizable
    EXPECT_EQ(
        window.findControl(QStringLiteral("btn_plain"))->geometry(),
        QRect(base.x() * 3 / 2, base.y() * 3 / 2, base.width() * 3 / 2, base.height() * 3 / 2));
    // The skin's 10px for the title becomes 15px at 150 %.
    EXPECT_EQ(window.content()->styleSheet(), QStringLiteral("QLabel#title { font-size: 15px; }"));
    EXPECT_TRUE(
        window.styleSheet().contains(QStringLiteral("font-size: 18px")));  // 12px in the skin
    EXPECT_EQ(title->font().pixelSize(), 15);
    // Back to 100 %: from the recorded base values, not compounded.
    window.setDisplayScale(96);
    EXPECT_EQ(window.size(), QSize(400, 300));
    // Geometry comes back exactly to the recorded base values, with no rounding carried over from
    // the 150 % step.
    EXPECT_EQ(window.findControl(QStringLiteral("btn_plain"))->geometry(), base);
    EXPECT_EQ(window.content()->styleSheet(), QStringLiteral("QLabel#title { font-size: 10px; }"));
}

}  // namespace
}  // namespace norvane::ui
