/*
 * Tests the skinned dialogs (message, question, choice, name, about and loading) opened modally
 * over a recording owner window. Each test first registers a callback with test::whenModal under
 * the dialog's caption, then makes the blocking Show, Ask or run call. While the dialog's modal
 * loop runs, the callback inspects controls and presses a button, and the test then checks the
 * code the call returns. The file-local helpers shown, visible and click reach a dialog's controls
 * by object name.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>

#include "UiTestSupport.h"
#include "ui/AboutWnd.h"
#include "ui/LoadingWnd.h"
#include "ui/MsgCheckBoxWnd.h"
#include "ui/MsgWnd.h"
#include "ui/NameMsgWnd.h"

namespace norvane::ui {
namespace {

// Tries label, then button, then line edit; any other or missing control gives "(no name)", so a
// failed lookup shows up as a mismatched string instead of a crash.
QString shown(SkinWindow* w, const char* name) {
    QWidget* c = w->findControl(QString::fromLatin1(name));
    if (auto* label = qobject_cast<QLabel*>(c)) return label->text();
    if (auto* button = qobject_cast<QAbstractButton*>(c)) return button->text();
    if (auto* edit = qobject_cast<QLineEdit*>(c)) return edit->text();
    return QStringLiteral("(no %1)").arg(QLatin1String(name));
}

// An absent control counts as not visible, so a missing third_btn compares like a hidden one.
bool visible(SkinWindow* w, const char* name) {
    QWidget* c = w->findControl(QString::fromLatin1(name));
    return c && c->isVisible();
}

// The ASSERT returns only from this helper; the calling callback goes on, and the dialog then
// stays open until some later step closes it.
void click(SkinWindow* w, const char* name) {
    auto* b = w->findControl<QAbstractButton>(QString::fromLatin1(name));
    ASSERT_NE(b, nullptr) << name;
    QTest::mouseClick(b, Qt::LeftButton);
}

class DialogTest : public ::testing::Test {
protected:
    // The owner must be shown and active before any dialog opens, because CommonProperties checks
    // that the dialog is centred on it and is the parent.
    void SetUp() override {
        ASSERT_TRUE(owner.buildLayoutFromData(test::testData("controls.ui")));
        owner.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&owner));
        modalGuard = test::endModalsAfter(8000);
    }
    test::RecordingWindow owner;
    // Kept for the whole test, so the timer returned by endModalsAfter lives as long as the
    // fixture.
    std::unique_ptr<QTimer> modalGuard;
};

// Each case gives the button count passed to ShowMessage, the buttons expected visible, the one
// pressed and the expected code: confirm gives 1, the third button 2, and cancel or the close
// button 0. With a count of 0, confirm_btn is still expected visible.
TEST_F(DialogTest, MessageButtonsFollowTheirCount) {
    const QStringList texts{QStringLiteral("${default}"), QStringLiteral("${cancel}"),
                            QStringLiteral("${emptied}")};
    const struct {
        int count;
        bool cancel, third;
        const char* press;
        int code;
    } cases[] = {
        {1, false, false, "confirm_btn", 1}, {2, true, false, "cancel_btn", 0},
        {3, true, true, "third_btn", 2},     {3, true, true, "confirm_btn", 1},
        {3, true, true, "closebtn", 0},      {0, false, false, "closebtn", 0},
    };
    for (const auto& c : cases) {
        test::whenModal(QStringLiteral("msgwnd"), [&](SkinWindow* w) {
            EXPECT_EQ(w->objectName(), QStringLiteral("MsgWnd"));
            EXPECT_TRUE(visible(w, "confirm_btn"));
            EXPECT_EQ(visible(w, "cancel_btn"), c.cancel) << c.count;
            EXPECT_EQ(visible(w, "third_btn"), c.third) << c.count;
            // Texts are checked only for the buttons the count brings in; ${default}, ${cancel}
            // and ${emptied} show as Default, Cancel and Clear.
            if (c.count >= 1) {
                EXPECT_EQ(shown(w, "confirm_btn"), QStringLiteral("Default"));
            }
            if (c.count >= 2) {
                EXPECT_EQ(shown(w, "cancel_btn"), QStringLiteral("Cancel"));
            }
            if (c.count >= 3) {
                EXPECT_EQ(shown(w, "third_btn"), QStringLiteral("Clear"));
            }
            EXPECT_EQ(shown(w, "MessageTitle"), QStringLiteral("Notice"));
            EXPECT_EQ(shown(w, "MessageText"),
                      QStringLiteral("Reset the speaker roles of all outputs? Default "
                                     "restores the standard roles, Clear empties every output."));
            click(w, c.press);
        });
        EXPECT_EQ(ShowMessage(&owner, QStringLiteral("${tips}"),
                              QStringLiteral("${empty_output_tips}"), texts, c.count),
                  c.code)
            << c.count << " " << c.press;
    }
}

// The confirm button shows the keyboard focus with its border only: inside the border it is
// drawn as without the focus (no dotted box over the yellow).
TEST_F(DialogTest, ConfirmButtonDrawsNoFocusBoxInside) {
    test::whenModal(QStringLiteral("msgwnd"), [&](SkinWindow* w) {
        auto* confirm = w->findControl<QPushButton>(QStringLiteral("confirm_btn"));
        ASSERT_TRUE(confirm);
        // The button as its style draws it with and without a focus that came by keyboard.
        auto drawn = [confirm](bool focused) {
            QStyleOptionButton opt;
            opt.initFrom(confirm);
            opt.text = confirm->text();
            opt.state |= QStyle::State_Raised;
            opt.state.setFlag(QStyle::State_HasFocus, focused);
            opt.state.setFlag(QStyle::State_KeyboardFocusChange, focused);
            QImage image(confirm->size(), QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            QPainter painter(&image);
            confirm->style()->drawControl(QStyle::CE_PushButton, &opt, &painter, confirm);
            painter.end();
            // Crops 3 px from every side, so the border, where the focus may show, is left out of
            // the comparison.
            return image.copy(confirm->rect().adjusted(3, 3, -3, -3));
        };
        EXPECT_EQ(drawn(true), drawn(false));
        click(w, "confirm_btn");
    });
    EXPECT_EQ(ShowMessage(&owner, QStringLiteral("${tips}"), QStringLiteral("${lock_output_tips}"),
                          {QStringLiteral("${confirm}"), QStringLiteral("${cancel}")}, 2),
              1);
}

TEST_F(DialogTest, QuestionAnswersOneOrZero) {
    // A question has exactly two buttons; the close button answers 0, like cancel.
    for (const auto& [press, code] :
         {std::pair{"confirm_btn", 1}, {"cancel_btn", 0}, {"closebtn", 0}}) {
        // The init-capture gives the lambda its own copy of the structured binding.
        test::whenModal(QStringLiteral("msgwnd"), [&, press = press](SkinWindow* w) {
            EXPECT_TRUE(visible(w, "cancel_btn"));
            EXPECT_FALSE(visible(w, "third_btn"));
            EXPECT_EQ(shown(w, "confirm_btn"), QStringLiteral("OK"));
            EXPECT_EQ(shown(w, "MessageTitle"),
                      QStringLiteral("Notice"));  // empty title: the layout's
            click(w, press);
        });
        // An empty title falls back to the layout's own title, "Notice".
        EXPECT_EQ(ShowQuestion(&owner, QString(), QStringLiteral("${factory_default_tips}")), code)
            << press;
    }
}

// What every dialog shares: its class name and caption, a tool window over a blocked owner,
// centred on it, and Escape or Enter on the window close nothing.
TEST_F(DialogTest, CommonProperties) {
    const struct {
        const char* caption;
        const char* className;
        std::function<int()> open;
    } cases[] = {
        {"msgwnd", "MsgWnd",
         [&] {
             // Each open lambda makes the blocking call for one dialog kind; the About dialog is
             // matched under the caption "msgwnd", like MsgWnd.
             return ShowMessage(&owner, {}, QStringLiteral("x"), {QStringLiteral("${confirm}")});
         }},
        {"msgcbwnd", "MsgCheckBoxWnd",
         [&] { return ShowChoice(&owner, {}, QStringLiteral("x"), {}); }},
        {"namemsgwnd", "NameMsgWnd",
         [&] {
             QString name;
             return AskName(&owner, name, 7);
         }},
        {"msgwnd", "AboutWnd", [&] { return ShowAbout(&owner, {}); }},
    };
    for (const auto& c : cases) {
        bool ran = false;
        test::whenModal(QString::fromLatin1(c.caption), [&](SkinWindow* w) {
            ran = true;
            EXPECT_EQ(w->objectName(), QString::fromLatin1(c.className));
            EXPECT_TRUE(w->windowFlags().testFlag(Qt::Tool)) << c.className;
            EXPECT_EQ(QApplication::activeModalWidget(), w);
            EXPECT_EQ(w->parentWidget(), &owner);
            EXPECT_LE(
                (w->frameGeometry().center() - owner.frameGeometry().center()).manhattanLength(),
                2);
            for (Qt::Key key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter}) {
                // Keys go to the focused child when there is one; Escape is also sent to the
                // window itself, so both routes are tried.
                QWidget* target = w->focusWidget() ? w->focusWidget() : w;
                QTest::keyClick(target, key);
                if (key == Qt::Key_Escape) QTest::keyClick(w, key);
            }
            // In NameMsgWnd, Enter reaches the name edit and confirms, so the modal loop has
            // already ended and the call returns 1. Every other dialog is still running and is
            // closed with closebtn, giving 0.
            if (QString::fromLatin1(c.className) == QLatin1String("NameMsgWnd")) {
                // Enter in the name edit confirms: that is the one exception.
                EXPECT_FALSE(w->isModalRunning());
                return;
            }
            EXPECT_TRUE(w->isModalRunning()) << c.className;
            click(w, "closebtn");
        });
        const int code = c.open();
        // Proves the callback ran, so the checks inside it were not silently skipped.
        EXPECT_TRUE(ran) << c.className;
        EXPECT_EQ(code, QString::fromLatin1(c.className) == QLatin1String("NameMsgWnd") ? 1 : 0)
            << c.className;
    }
}

TEST_F(DialogTest, ChoiceNeedsASelection) {
    // Several repeated sentences make the message long enough that the label has to wrap and the
    // window grows past its base height.
    const QString longText =
        QStringLiteral("${empty_output_tips} ").repeated(1) +
        QStringLiteral("A long explanation that needs several lines. ").repeated(6);
    // check_box_0 answers 1 and check_box_1 answers 2; an empty option name means cancel, which
    // answers 0.
    for (const auto& [option, code] : {std::pair{"check_box_0", 1}, {"check_box_1", 2}, {"", 0}}) {
        test::whenModal(QStringLiteral("msgcbwnd"), [&, option = option](SkinWindow* w) {
            EXPECT_EQ(shown(w, "check_box_0"),
                      QStringLiteral("Copy the left outputs to the right"));
            EXPECT_EQ(shown(w, "check_box_1"),
                      QStringLiteral("Copy the right outputs to the left"));
            auto* label = w->findControl<QLabel>(QStringLiteral("MessageText"));
            EXPECT_GE(label->height(),
                      label->heightForWidth(label->width()));  // fitted to its text
            EXPECT_GT(w->height(), 236);
            // With no option picked, confirm must leave the dialog open.
            click(w, "confirm_btn");  // nothing selected yet: stays open
            EXPECT_TRUE(w->isModalRunning());
            // An empty C string has a zero first character, which selects the cancel branch.
            if (*option) {
                click(w, option);
                click(w, "confirm_btn");
            } else {
                click(w, "cancel_btn");
            }
        });
        EXPECT_EQ(ShowChoice(&owner, QStringLiteral("${tips}"), longText,
                             {QStringLiteral("${copy_left_to_right}"),
                              QStringLiteral("${copy_right_to_left}")}),
                  code);
    }
    // Options are replaced only when both texts are given.
    test::whenModal(QStringLiteral("msgcbwnd"), [](SkinWindow* w) {
        EXPECT_EQ(shown(w, "check_box_0"), QStringLiteral("Copy the left outputs to the right"));
        click(w, "closebtn");
    });
    // Only one of the two option texts is given, so the layout's defaults remain.
    EXPECT_EQ(ShowChoice(&owner, {}, QStringLiteral("x"), {QStringLiteral("only one"), QString()}),
              0);
}

TEST_F(DialogTest, NameNeverOutgrowsTheCallersBuffer) {
    // An 8-unit buffer holds 7 units and the terminator; the units after it must stay as they are.
    char16_t buffer[8 + 2];
    std::fill(std::begin(buffer), std::end(buffer), u'#');
    // Copies the three letters plus the terminator, four units in all.
    std::copy_n(u"abc", 4, buffer);
    test::whenModal(QStringLiteral("namemsgwnd"), [](SkinWindow* w) {
        auto* edit = w->findControl<QLineEdit>(QStringLiteral("name_edt"));
        EXPECT_EQ(edit->text(), QStringLiteral("abc"));
        EXPECT_EQ(QApplication::focusWidget(), edit);
        QTest::keyClicks(edit, QStringLiteral("defghijklmnop"));
        // Size 8 minus the terminator leaves 7 characters for the edit.
        EXPECT_EQ(edit->text(), QStringLiteral("abcdefg"));  // the edit takes no more
        click(w, "confirm_btn");
    });
    EXPECT_EQ(AskName(&owner, buffer, 8), 1);
    EXPECT_EQ(std::u16string(buffer), u"abcdefg");
    // Both sentinels still hold '#', so nothing was written past the 8 units.
    EXPECT_EQ(buffer[8], u'#');
    EXPECT_EQ(buffer[9], u'#');

    // A longer preset is cut, never in the middle of a character; Enter confirms.
    QString name =
        QStringLiteral("ABCDEF") + QString::fromUtf8("\xF0\x9F\x94\x8A") + QStringLiteral("GH");
    test::whenModal(QStringLiteral("namemsgwnd"), [](SkinWindow* w) {
        auto* edit = w->findControl<QLineEdit>(QStringLiteral("name_edt"));
        EXPECT_EQ(edit->text(), QStringLiteral("ABCDEF"));
        QTest::keyClick(edit, Qt::Key_Return);
    });
    // With a limit of 7, "ABCDEF" fills 6 units, and the next character needs two UTF-16 units,
    // which would end at unit 8. It is dropped whole, leaving "ABCDEF".
    EXPECT_EQ(AskName(&owner, name, 7), 1);
    EXPECT_EQ(name, QStringLiteral("ABCDEF"));

    // A key pressed elsewhere in the window goes back to the edit; an empty name is stored.
    test::whenModal(QStringLiteral("namemsgwnd"), [](SkinWindow* w) {
        auto* edit = w->findControl<QLineEdit>(QStringLiteral("name_edt"));
        edit->clear();
        // The close button needs StrongFocus before it can hold focus; the typed Z is then
        // redirected to the edit and arrives as "z".
        w->findControl(QStringLiteral("closebtn"))->setFocusPolicy(Qt::StrongFocus);
        w->findControl(QStringLiteral("closebtn"))->setFocus();
        QTest::keyClick(w->findControl(QStringLiteral("closebtn")), Qt::Key_Z);
        EXPECT_EQ(QApplication::focusWidget(), edit);
        EXPECT_EQ(edit->text(), QStringLiteral("z"));
        edit->clear();
        click(w, "confirm_btn");
    });
    // Confirming an emptied edit stores an empty string instead of keeping the previous name.
    EXPECT_EQ(AskName(&owner, name, 7), 1);
    EXPECT_TRUE(name.isEmpty());

    // Cancelling leaves the buffer alone.
    test::whenModal(QStringLiteral("namemsgwnd"), [](SkinWindow* w) {
        QTest::keyClicks(w->findControl(QStringLiteral("name_edt")), QStringLiteral("xyz"));
        click(w, "cancel_btn");
    });
    // Cancel returns 0, and the buffer keeps the "abcdefg" stored by the first confirm.
    EXPECT_EQ(AskName(&owner, buffer, 8), 0);
    EXPECT_EQ(std::u16string(buffer), u"abcdefg");
}

TEST_F(DialogTest, AboutShowsTheVersions) {
    // The first field never shows. The others print as major.minor without padding: {77, 1, 40}
    // gives v1.40, and {77, 1, 7} gives v1.7. An empty value gives only the base name.
    EXPECT_EQ(FirmwareVersionText({}), QStringLiteral("DSP_K7_ULT"));
    EXPECT_EQ(FirmwareVersionText({77, 1, 40}), QStringLiteral("DSP_K7_ULT Version v1.40"));
    test::whenModal(QStringLiteral("msgwnd"), [](SkinWindow* w) {
        EXPECT_EQ(shown(w, "fw_version"), QStringLiteral("DSP_K7_ULT Version v1.7"));
        EXPECT_EQ(shown(w, "soft_version"), QStringLiteral("Software version v6.7.55"));
        EXPECT_EQ(shown(w, "inner_fw_version"), QStringLiteral("Built-in firmware v1.45"));
        EXPECT_TRUE(visible(w, "inner_fw_version"));
        // The company title is hidden yet still carries its text.
        EXPECT_FALSE(visible(w, "company_title"));
        EXPECT_EQ(shown(w, "company_title"), QStringLiteral("Norvane DSP Audio"));
        // No address to a page that is not the program's own.
        for (QAbstractButton* b : w->findChildren<QAbstractButton*>())
            EXPECT_FALSE(b->text().contains(QLatin1String("://"))) << b->objectName().toStdString();
        click(w, "confirm_btn");
    });
    EXPECT_EQ(ShowAbout(&owner, {77, 1, 7}), 1);
}

TEST_F(DialogTest, LoadingWindowTurnsUntilClosedWithOne) {
    CLoadingWnd loading(&owner);
    // The window is created up front, so the callback can compare the modal window with this
    // object and read its angle.
    ASSERT_TRUE(loading.create());
    test::whenModal(QStringLiteral("loadingwnd"), [&loading](SkinWindow* w) {
        EXPECT_EQ(w, &loading);
        const int start = loading.angle();
        // QTRY_VERIFY keeps processing events while it polls, which lets the spin timer advance
        // the angle.
        QTRY_VERIFY(loading.angle() != start);
        loading.close(1);
    });
    EXPECT_EQ(loading.run(), 1);
    // Closing stops the spin timer as well as ending run with the given code.
    EXPECT_FALSE(loading.hasWindowTimer(CLoadingWnd::kSpinTimer));
}

}  // namespace
}  // namespace norvane::ui
