/*
 * Checks which notifications a window built from "controls.ui" receives for user input on each
 * kind of control, each recorded as a summary string of type, control name and two further fields.
 * The fixture shows the window, waits until it is active and drops the notes from start-up.
 * after() clears the notes again, runs one action and returns what arrived, leaving out focus
 * notes unless asked. Together the tests show that clicks, keys, the wheel and drags are reported
 * while changes made from code are not, and that a window reports its init once.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QWheelEvent>

#include "UiTestSupport.h"

namespace norvane::ui {
namespace {

using Summary = std::vector<std::string>;

class NotificationTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(window.buildLayoutFromData(test::testData("controls.ui")));
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        window.notes.clear();
    }
    // Looks a control up by name and type. EXPECT_NE is used because an ASSERT cannot return a
    // value; a missing control fails the test with its name, and the null is returned.
    template <class T = QWidget>
    T* control(const char* name) {
        T* w = window.findControl<T>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    // What an action makes the window receive, leaving focus notifications out unless asked.
    Summary after(const std::function<void()>& action, bool withFocus = false) {
        // Clearing here drops anything queued by earlier steps, so the summary holds only this
        // action's notes.
        window.notes.clear();
        action();
        Summary out;
        // rfind with start 0 matches only at position 0, which makes it a prefix test.
        for (const std::string& s : window.summary())
            if (withFocus || (s.rfind("setfocus", 0) != 0 && s.rfind("killfocus", 0) != 0))
                out.push_back(s);
        return out;
    }
    // By Qt's convention an angle delta of 120 is one wheel notch.
    static void wheel(QWidget* w, int angle) { test::turnWheel(w, angle); }
    test::RecordingWindow window;
};

TEST_F(NotificationTest, ButtonsAndOptions) {
    auto* check = control<QCheckBox>("check_a");
    auto* radio = control<QRadioButton>("radio_1");
    EXPECT_EQ(after([&] { QTest::mouseClick(control("btn_plain"), Qt::LeftButton); }),
              Summary{"click btn_plain 7 -1"});
    EXPECT_EQ(after([&] { QTest::mouseClick(check, Qt::LeftButton); }),
              (Summary{"click check_a 2 -1", "selectchanged check_a 2 -1"}));
    EXPECT_TRUE(check->isChecked());
    EXPECT_EQ(after([&] { QTest::keyClick(check, Qt::Key_Space); }),
              (Summary{"click check_a 2 -1", "selectchanged check_a 2 -1"}));
    EXPECT_FALSE(check->isChecked());
    // The first click selects the option, so it reports both a click and a selectchanged.
    EXPECT_EQ(after([&] { QTest::mouseClick(radio, Qt::LeftButton); }),
              (Summary{"click radio_1  -1", "selectchanged radio_1  -1"}));
    // A click on the option that is already selected changes nothing.
    EXPECT_EQ(after([&] { QTest::mouseClick(radio, Qt::LeftButton); }),
              Summary{"click radio_1  -1"});
}

// These are the setters a program calls. None of them reports anything, which is how the window
// tells user input apart from changes made in code.
TEST_F(NotificationTest, ProgramChangesAreNotReported) {
    EXPECT_TRUE(after([&] {
                    control<QCheckBox>("check_a")->setChecked(true);
                    control<QRadioButton>("radio_0")->setChecked(true);
                    control<QSlider>("slider_value")->setValue(5);
                    control<QComboBox>("combo_kind")->setCurrentIndex(2);
                    control<QLineEdit>("edit_value")->setText(QStringLiteral("12"));
                    control<QListWidget>("list_scenes")->setCurrentRow(2);
                }).empty());
}

TEST_F(NotificationTest, CombosAndLists) {
    auto* combo = control<QComboBox>("combo_kind");
    // Each Down on the focused combo moves it one item and reports the new index in the last
    // field. At the last item the index cannot move, so nothing is reported.
    EXPECT_EQ(after([&] { QTest::keyClick(combo, Qt::Key_Down); }),
              Summary{"itemselect combo_kind  1"});
    EXPECT_EQ(after([&] { QTest::keyClick(combo, Qt::Key_Down); }),
              Summary{"itemselect combo_kind  2"});
    EXPECT_TRUE(after([&] { QTest::keyClick(combo, Qt::Key_Down); }).empty());  // already last

    auto* list = control<QListWidget>("list_scenes");
    // The item's centre is taken in viewport coordinates, because the viewport is what receives
    // the mouse.
    const QPoint item1 = list->visualItemRect(list->item(1)).center();
    EXPECT_EQ(after([&] { QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, item1); }),
              Summary{"itemclick list_scenes  1"});
    // A double click also produces click notes, so the check only requires the activate note to be
    // among them.
    const Summary dbl =
        after([&] { QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, item1); });
    EXPECT_NE(std::find(dbl.begin(), dbl.end(), "itemactivate list_scenes  1"), dbl.end());
    // Setting the row from code is not reported; it puts row 2 current, so Return activates that
    // row.
    list->setCurrentRow(2);
    EXPECT_EQ(after([&] { QTest::keyClick(list, Qt::Key_Return); }),
              Summary{"itemactivate list_scenes  2"});
}

TEST_F(NotificationTest, SliderDragMovesThenReportsTheRelease) {
    auto* slider = control<QSlider>("slider_value");
    const int y = slider->height() / 2;
    // Focus notes are kept because the press gives the slider focus first.
    const Summary got = after(
        [&] {
            // Each move during the drag reports movevaluechanged, and only the release reports
            // valuechanged, exactly once.
            QTest::mousePress(slider, Qt::LeftButton, {}, QPoint(6, y));
            QTest::mouseMove(slider, QPoint(60, y));
            QTest::mouseMove(slider, QPoint(120, y));
            QTest::mouseRelease(slider, Qt::LeftButton, {}, QPoint(120, y));
        },
        true);
    ASSERT_GE(got.size(), 3u);
    EXPECT_EQ(got.front(), "setfocus slider_value 4 -1");
    EXPECT_EQ(got[1], "movevaluechanged slider_value 4 -1");
    EXPECT_EQ(got.back(), "valuechanged slider_value 4 -1");
    EXPECT_EQ(std::count(got.begin(), got.end(), "valuechanged slider_value 4 -1"), 1);
    // A value above 3 shows the handle followed the mouse.
    EXPECT_GT(slider->value(), 3);

    // Keys and the wheel step the value and report at once; no step, no report.
    slider->setValue(5);
    // Right steps the value by one, from 5 to 6, and reports it at once.
    EXPECT_EQ(after([&] { QTest::keyClick(slider, Qt::Key_Right); }),
              Summary{"valuechanged slider_value 4 -1"});
    EXPECT_EQ(slider->value(), 6);
    EXPECT_EQ(after([&] { wheel(slider, 120); }), Summary{"valuechanged slider_value 4 -1"});
    // At the maximum, Right cannot step, so the value stays and nothing is reported.
    slider->setValue(slider->maximum());
    EXPECT_TRUE(after([&] { QTest::keyClick(slider, Qt::Key_Right); }).empty());
}

TEST_F(NotificationTest, EditKeysAndWheel) {
    auto* edit = control<QLineEdit>("edit_value");
    edit->setText(QStringLiteral("12"));
    // Position 1 is between "1" and "2", which lets Shift+Left select the "1".
    edit->setCursorPosition(1);
    // Each row gives a key, its modifiers and the notification type it must produce. Keypad Enter
    // carries KeypadModifier, as a real keypad sends it.
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        const char* type;  // null: no notification
    } keys[] = {
        {Qt::Key_Up, {}, "valuechangedup"},
        {Qt::Key_Down, {}, "valuechangeddown"},
        {Qt::Key_Left, {}, "valuechangedleft"},
        {Qt::Key_Right, {}, "valuechangedright"},
        {Qt::Key_Return, {}, "return"},
        {Qt::Key_Enter, Qt::KeypadModifier, "return"},
        {Qt::Key_Left, Qt::ShiftModifier, nullptr},
        {Qt::Key_A, {}, nullptr},
    };
    for (const auto& k : keys) {
        const Summary got = after([&] { QTest::keyClick(edit, k.key, k.mods); });
        if (k.type) {
            // Streaming k.key names the key whose expectation failed.
            EXPECT_EQ(got, Summary{std::string(k.type) + " edit_value 3 -1"}) << k.key;
        } else {
            EXPECT_TRUE(got.empty()) << k.key;
        }
    }
    EXPECT_EQ(edit->text(), QStringLiteral("a2"));  // Shift+Left selected the "1", 'a' replaced it
    EXPECT_EQ(after([&] { wheel(edit, 120); }), Summary{"valuechangedup edit_value 3 -1"});
    // A delta of -240 is two notches down, so two valuechangeddown notes arrive.
    EXPECT_EQ(after([&] { wheel(edit, -240); }),
              (Summary{"valuechangeddown edit_value 3 -1", "valuechangeddown edit_value 3 -1"}));
    // The two half notches add up to one notch, so exactly one valuechangedup is reported.
    EXPECT_EQ(after([&] {
                  wheel(edit, 60);  // half a notch: nothing yet
                  wheel(edit, 60);
              }),
              Summary{"valuechangedup edit_value 3 -1"});
    // A disabled edit produces no notification for the wheel.
    edit->setEnabled(false);
    EXPECT_TRUE(after([&] { wheel(edit, 120); }).empty());
}

TEST_F(NotificationTest, FocusAndWindowInit) {
    auto* edit = control<QLineEdit>("edit_value");
    auto* other = control<QLineEdit>("edit_other");
    // Focus starts on the other edit, so moving it reports a killfocus before the setfocus.
    other->setFocus();
    EXPECT_EQ(after([&] { edit->setFocus(); }, true),
              (Summary{"killfocus edit_other  -1", "setfocus edit_value 3 -1"}));
    EXPECT_EQ(after([&] { other->setFocus(); }, true),
              (Summary{"killfocus edit_value 3 -1", "setfocus edit_other  -1"}));

    // The window is shown, hidden and shown again, yet windowinit is reported only once.
    test::RecordingWindow fresh;
    ASSERT_TRUE(fresh.buildLayoutFromData(test::testData("controls.ui")));
    // The name is set after the layout is built, so the summary calls the window "fresh".
    fresh.setObjectName(QStringLiteral("fresh"));
    fresh.show();
    fresh.hide();
    fresh.show();
    EXPECT_EQ(fresh.summary(), Summary{"windowinit fresh  -1"});
}

}  // namespace
}  // namespace norvane::ui
