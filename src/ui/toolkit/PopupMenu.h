#pragma once
// Popup menus built from menu layouts of the skin package. A menu layout is an XML file:
//
//   <Menu>
//     <MenuElement name="option_item_about" text="${about}" userdata="" icon="IMG_INFO"/>
//     <MenuElement name="option_item_language" text="${language}">
//       <MenuElement name="option_item_language_en" text="${language_en}"/>
//     </MenuElement>
//     <Separator/>
//   </Menu>
//
// An element with children is a submenu; `enabled="false"` disables an item; `tooltip` is
// optional. Texts are resolved in the current language each time the menu opens. exec() drops
// the menu below a control and returns the chosen item (an empty name when none was chosen).
// User-interface thread only.

#include <QHash>
#include <QMenu>
#include <QPointer>
#include <QString>

class QAction;
class QWidget;

namespace norvane::ui {

class Skin;
class SkinWindow;

struct MenuChoice {
    QString name;
    QString userData;
    QString text;  // as shown
    bool chosen() const { return !name.isEmpty(); }
};

class PopupMenu {
public:
    // The menu is a child of `owner` (it takes the owner's style, skin and scale).
    explicit PopupMenu(SkinWindow* owner, int dpi = 96);
    ~PopupMenu();
    PopupMenu(const PopupMenu&) = delete;
    PopupMenu& operator=(const PopupMenu&) = delete;

    // Loads a menu layout by id or path; false when it is missing or malformed.
    bool load(const QString& idOrPath);
    bool loadFromData(const QByteArray& xml);

    void setItemEnabled(const QString& name, bool enabled);
    bool isItemEnabled(const QString& name) const;
    // Shows a tick beside an item (the item becomes checkable).
    void setItemChecked(const QString& name, bool checked);
    bool isItemChecked(const QString& name) const;
    QStringList itemNames() const;
    // The text an item was given (its key); empty for an unknown name.
    QString itemText(const QString& name) const;

    // Shows the menu below `anchor` (at the cursor when null) and waits for the choice.
    MenuChoice exec(QWidget* anchor);
    // Closes an open menu; its exec() returns no choice.
    void close();

    QMenu* menu() const { return mMenu; }

private:
    void retranslate(QMenu* menu);

    QPointer<QMenu> mMenu;
    QHash<QString, QAction*> mItems;
    const Skin& mSkin;
    int mDpi;
};

}  // namespace norvane::ui
