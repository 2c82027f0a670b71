/*
 * Tests PopupMenu against a window built from the "controls.ui" test layout, with the menu loaded
 * from "menu.xml" before each test. exec runs its own event loop until the menu closes, so choose
 * arms timers before calling it. One timer types keys into the open popup, and a second closes any
 * popup after five seconds so a test cannot hang. The tests check the returned choice, that the
 * keyboard skips disabled items and separators, where the menu appears, its language texts,
 * loading from the package, and refusal of missing or malformed menus.
 */
#include <gtest/gtest.h>

#include <QMenu>
#include <QPushButton>

#include "UiTestSupport.h"
#include "ui/toolkit/PopupMenu.h"

namespace norvane::ui {
namespace {

class MenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(owner.buildLayoutFromData(test::testData("controls.ui")));
        owner.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&owner));
        ASSERT_TRUE(menu.loadFromData(test::testData("menu.xml")));
    }
    // Opens the menu below btn_plain, types `keys` into whatever popup is open, and returns
    // the choice.
    MenuChoice choose(std::vector<Qt::Key> keys) {
        // The timer fires inside exec's loop, once the popup has had 50 ms to appear. Each key
        // goes to whichever popup is active at that moment, so after a Right opens a submenu the
        // following keys reach the submenu. If no popup is open any more, the remaining keys are
        // dropped.
        QTimer::singleShot(50, [keys] {
            for (Qt::Key k : keys) {
                QWidget* popup = QApplication::activePopupWidget();
                if (!popup) return;
                QTest::keyClick(popup, k);
                // The pause lets the popup handle each key, such as opening a submenu, before the
                // next one arrives.
                QTest::qWait(20);
            }
        });
        // If the keys never end the menu, closing the popup makes exec return with no choice
        // instead of blocking the test.
        QTimer::singleShot(5000, [] {
            if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
        });
        return menu.exec(owner.findControl(QStringLiteral("btn_plain")));
    }
    test::RecordingWindow owner;
    PopupMenu menu{&owner};
};

TEST_F(MenuTest, ReturnsTheChosenItem) {
    MenuChoice c = choose({Qt::Key_Down, Qt::Key_Return});
    EXPECT_EQ(c.name, QStringLiteral("item_first"));
    EXPECT_EQ(c.userData, QStringLiteral("first data"));
    EXPECT_EQ(c.text, QStringLiteral("Optical"));  // resolved when shown

    // The disabled item and the separator are skipped; a submenu opens with Right.
    EXPECT_EQ(
        choose({Qt::Key_Down, Qt::Key_Down, Qt::Key_Right, Qt::Key_Down, Qt::Key_Return}).name,
        QStringLiteral("item_sub_b"));
    // The keyboard skips a disabled item, so with item_first disabled, two Downs followed by
    // Return now choose item_last.
    menu.setItemEnabled(QStringLiteral("item_first"), false);
    EXPECT_FALSE(menu.isItemEnabled(QStringLiteral("item_first")));
    EXPECT_EQ(choose({Qt::Key_Down, Qt::Key_Down, Qt::Key_Return}).name,
              QStringLiteral("item_last"));
    // Escape closes the menu without a choice, so chosen() is false.
    EXPECT_FALSE(choose({Qt::Key_Escape}).chosen());
}

TEST_F(MenuTest, OpensBelowItsControlWithTextsOfTheCurrentLanguage) {
    QWidget* anchor = owner.findControl(QStringLiteral("btn_plain"));
    QPoint shownAt;
    QString first;
    // The lambda runs inside exec's loop while the popup is shown. It records the popup's position
    // and first action text, then closes the popup so exec returns with no choice.
    QTimer::singleShot(50, [&] {
        if (QWidget* popup = QApplication::activePopupWidget()) {
            shownAt = popup->pos();
            first = menu.menu()->actions().value(0)->text();
            popup->close();
        }
    });
    // The scope is entered before exec, so the texts resolved at show time come from cn_zh.
    test::LanguageScope scope("cn_zh");
    EXPECT_FALSE(menu.exec(anchor).chosen());
    EXPECT_EQ(shownAt, anchor->mapToGlobal(QPoint(0, anchor->height())));
    EXPECT_EQ(first, QStringLiteral("光纤"));
    // itemText gives the stored "${key}" form; only the action shown in the popup carries the
    // resolved text.
    EXPECT_EQ(menu.itemText(QStringLiteral("item_first")), QStringLiteral("${source_opt}"));

    // The program's own menus load from the package.
    PopupMenu option(&owner);
    // This loads by id from the program's package, not from raw data as in SetUp.
    ASSERT_TRUE(option.load(QStringLiteral("XML_OPTION_MENU")));
    for (const char* name : {"option_item_firmware_upgrade", "option_item_reset_default",
                             "option_item_about", "option_item_language", "option_item_language_en",
                             "option_item_language_cn", "option_item_language_ru"})
        EXPECT_TRUE(option.itemNames().contains(QString::fromLatin1(name))) << name;
    EXPECT_FALSE(PopupMenu(&owner).load(QStringLiteral("xml/none.xml")));
    // The MenuElement is never closed, so the XML is malformed and loading fails.
    EXPECT_FALSE(PopupMenu(&owner).loadFromData("<Menu><MenuElement name='x'></Menu>"));
}

}  // namespace
}  // namespace norvane::ui
