/*
 * Builds a QMenu tree from a menu layout of the skin and shows it on demand. loadFromData
 * recreates the actions; each action keeps its raw text and tooltip keys as properties and its
 * user data as action data, and named actions are indexed in mItems for the by-name setters and
 * getters. exec resolves every key again before showing the menu and turns the chosen action into
 * a MenuChoice.
 */
#include "ui/toolkit/PopupMenu.h"

#include <QAction>
#include <QCursor>
#include <QMenu>
#include <QWidget>
#include <functional>

#include "app/Log.h"
#include "app/MiniXml.h"
#include "ui/toolkit/Skin.h"
#include "ui/toolkit/SkinText.h"
#include "ui/toolkit/SkinWindow.h"

namespace norvane::ui {
namespace {

// Dynamic properties that hold the unresolved text and tooltip keys, so retranslate can resolve
// them again on every exec.
constexpr const char* kRawText = "nv_text";
constexpr const char* kRawTip = "nv_tip";

// Returns the attribute as text, or a null string when the element lacks it.
QString attr(const xml::Element& el, const char* name) {
    const std::string* v = el.attribute(name);
    return v ? QString::fromStdString(*v) : QString();
}

}  // namespace

PopupMenu::PopupMenu(SkinWindow* owner, int dpi)
    : mMenu(new QMenu(owner)), mSkin(owner->skin()), mDpi(dpi) {
    mMenu->setObjectName(QStringLiteral("popupmenu"));
}

PopupMenu::~PopupMenu() {
    delete mMenu;
}

// An id is looked up in the skin's index first; any other text is taken as a path in the package.
bool PopupMenu::load(const QString& idOrPath) {
    std::optional<QByteArray> data = mSkin.read(mSkin.resolveLayout(idOrPath));
    if (!data) {
        DebugLogA("menu layout %s is missing\n", idOrPath.toUtf8().constData());
        return false;
    }
    return loadFromData(*data);
}

bool PopupMenu::loadFromData(const QByteArray& data) {
    std::string error;
    std::optional<xml::Element> root =
        xml::Parse(std::string_view(data.constData(), data.size()), &error);
    if (!root) {
        DebugLogA("menu layout: %s\n", error.c_str());
        return false;
    }
    // Clearing first makes a reload replace the menu rather than append to it; after a parse error
    // the old menu is left as it was.
    mMenu->clear();
    mItems.clear();
    // A std::function rather than a plain lambda, so the body can call itself for nested submenus.
    std::function<void(QMenu*, const xml::Element&)> fill = [&](QMenu* menu,
                                                                const xml::Element& parent) {
        for (const xml::Element& el : parent.children) {
            if (xml::EqualsIgnoreCase(el.name, "Separator")) {
                menu->addSeparator();
                continue;
            }
            if (!xml::EqualsIgnoreCase(el.name, "MenuElement")) continue;
            const QString name = attr(el, "name");
            QAction* action;
            if (!el.children.empty()) {
                QMenu* sub = menu->addMenu(QString());
                sub->setObjectName(name);
                action = sub->menuAction();
                fill(sub, el);
            } else {
                action = menu->addAction(QString());
            }
            action->setObjectName(name);
            action->setData(attr(el, "userdata"));
            action->setProperty(kRawText, attr(el, "text"));
            action->setProperty(kRawTip, attr(el, "tooltip"));
            // Only the exact text "false" disables an item; an absent attribute, "False" or "0"
            // leaves it enabled.
            action->setEnabled(attr(el, "enabled") != QLatin1String("false"));
            if (const QString icon = attr(el, "icon"); !icon.isEmpty())
                action->setIcon(QIcon(mSkin.image(icon, mDpi)));
            // A later element with the same name replaces the earlier one in the index; unnamed
            // items are shown but cannot be reached by name.
            if (!name.isEmpty()) mItems.insert(name, action);
        }
    };
    fill(mMenu, *root);
    return true;
}

void PopupMenu::setItemEnabled(const QString& name, bool enabled) {
    if (QAction* a = mItems.value(name)) a->setEnabled(enabled);
}

void PopupMenu::setItemChecked(const QString& name, bool checked) {
    if (QAction* a = mItems.value(name)) {
        // Items are not checkable until the first call here; unknown names are ignored.
        a->setCheckable(true);
        a->setChecked(checked);
    }
}

bool PopupMenu::isItemChecked(const QString& name) const {
    const QAction* a = mItems.value(name);
    return a && a->isChecked();
}

bool PopupMenu::isItemEnabled(const QString& name) const {
    const QAction* a = mItems.value(name);
    return a && a->isEnabled();
}

QStringList PopupMenu::itemNames() const {
    return mItems.keys();
}

QString PopupMenu::itemText(const QString& name) const {
    const QAction* a = mItems.value(name);
    return a ? a->property(kRawText).toString() : QString();
}

void PopupMenu::retranslate(QMenu* menu) {
    for (QAction* a : menu->actions()) {
        a->setText(resolveText(a->property(kRawText).toString()));
        a->setToolTip(resolveText(a->property(kRawTip).toString()));
        if (QMenu* sub = a->menu()) retranslate(sub);
    }
}

MenuChoice PopupMenu::exec(QWidget* anchor) {
    if (!mMenu) return {};
    retranslate(mMenu);
    // Below the anchor's bottom-left corner, in screen coordinates.
    const QPoint at = anchor ? anchor->mapToGlobal(QPoint(0, anchor->height())) : QCursor::pos();
    // The menu can be destroyed while exec runs its own event loop, for example together with its
    // owner; the guarded copy is checked before `chosen` is used.
    QPointer<QMenu> menu = mMenu;
    QAction* chosen = mMenu->exec(at);
    // Choosing a submenu's own action does not count as a choice.
    if (!menu || !chosen || chosen->menu()) return {};
    return MenuChoice{chosen->objectName(), chosen->data().toString(), chosen->text()};
}

void PopupMenu::close() {
    if (mMenu) mMenu->close();
}

}  // namespace norvane::ui
