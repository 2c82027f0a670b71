#include <gtest/gtest.h>

#include <QPushButton>

#include "UiTestSupport.h"

namespace norvane::ui {
namespace {

using test::RecordingWindow;

class ModalTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(owner.buildLayoutFromData(test::testData("controls.ui")));
        owner.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&owner));
        dialog = new RecordingWindow(&owner);
        ASSERT_TRUE(dialog->buildLayoutFromData(test::testData("row.ui")));
        dialog->setWindowTitle(QStringLiteral("testdialog"));
    }
    void TearDown() override { delete dialog; }
    // A click that comes from the window system, as a user's does (and is blocked as one).
    void clickOwnerButton() {
        QWidget* button = owner.findControl(QStringLiteral("btn_plain"));
        QTest::mouseClick(owner.windowHandle(), Qt::LeftButton, {},
                          button->mapTo(&owner, button->rect().center()));
    }
    RecordingWindow owner;
    RecordingWindow* dialog = nullptr;
};

TEST_F(ModalTest, OwnerIsBlockedUntilTheLoopEnds) {
    bool checked = false;
    test::whenModal(QStringLiteral("testdialog"), [&](SkinWindow* w) {
        EXPECT_EQ(QApplication::activeModalWidget(), w);
        // Centred over the owner.
        EXPECT_LE((w->frameGeometry().center() - owner.frameGeometry().center()).manhattanLength(),
                  2);
        // Input to the owner does not arrive while the dialog runs.
        owner.notes.clear();
        clickOwnerButton();
        EXPECT_TRUE(owner.notes.empty());
        // Escape and Enter have no meaning of the window's own.
        QTest::keyClick(w, Qt::Key_Escape);
        QTest::keyClick(w, Qt::Key_Return);
        EXPECT_TRUE(w->isModalRunning());
        checked = true;
        w->endModal(5);
        w->endModal(6);  // the first code counts
    });
    const auto modalGuard = test::endModalsAfter(6000);
    EXPECT_EQ(dialog->showModal(), 5);
    EXPECT_TRUE(checked);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    clickOwnerButton();
    EXPECT_EQ(owner.summary(), std::vector<std::string>{"click btn_plain 7 -1"});
}

TEST_F(ModalTest, ClosingTheWindowEndsItsLoopWithZero) {
    test::whenModal(QStringLiteral("testdialog"), [](SkinWindow* w) { w->close(); });
    const auto modalGuard = test::endModalsAfter(6000);
    EXPECT_EQ(dialog->showModal(), 0);
}

// A quit request while a modal loop runs ends that loop, ends the program's own loop, and a
// dialog opened while the program winds down does not hold it up.
TEST_F(ModalTest, QuitRequestEndsTheNestedLoopAndTheProgram) {
    int first = -1, second = -1;
    bool secondReturned = false;
    QTimer::singleShot(0, dialog, [&] {
        first = dialog->showModal();
        RecordingWindow late(&owner);
        late.buildLayoutFromData(test::testData("row.ui"));
        second = late.showModal();
        secondReturned = true;
    });
    test::whenModal(QStringLiteral("testdialog"), [](SkinWindow*) { QCoreApplication::exit(3); });
    const auto modalGuard = test::endModalsAfter(6000);
    EXPECT_EQ(QApplication::exec(), 3);
    EXPECT_EQ(first, 0);
    EXPECT_TRUE(secondReturned);
    EXPECT_EQ(second, 0);
}

}  // namespace
}  // namespace norvane::ui
