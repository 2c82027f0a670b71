#pragma once
// What controls tell their window: a notification type, the sender control, its name and its
// user data (the layout's dynamic property "userdata", decimal text for per-channel and
// per-band controls).
//
// Notifications come from the user's actions (mouse, keyboard, wheel), never from a program
// setting a control's value, so refreshing controls does not echo back as edits:
//   click            a button was activated (options too, before "selectchanged");
//   selectchanged    an option button or check box changed its state by a click;
//   itemselect       a combo-box item was chosen (index);
//   itemclick        a list item was clicked (index);
//   itemactivate     a list item was double-clicked or Enter was pressed on it (index);
//   movevaluechanged a slider is being dragged;
//   valuechanged     a slider was released, or moved by keys, wheel or a click on its groove;
//   valuechangedup / valuechangeddown     Up / Down in an edit, or a wheel step over it;
//   valuechangedleft / valuechangedright  Left / Right in an edit;
//   return           Enter in an edit;
//   setfocus / killfocus                  an edit or a slider gained / lost the focus;
//   windowinit       the window is shown for the first time (sender: the window);
//   timer            a window timer fired (sender: the window, index: the timer id).

#include <QPointer>
#include <QString>
#include <QWidget>

namespace norvane::ui {

namespace notify {
inline constexpr const char* kClick = "click";
inline constexpr const char* kSelectChanged = "selectchanged";
inline constexpr const char* kItemSelect = "itemselect";
inline constexpr const char* kItemClick = "itemclick";
inline constexpr const char* kItemActivate = "itemactivate";
inline constexpr const char* kValueChanged = "valuechanged";
inline constexpr const char* kMoveValueChanged = "movevaluechanged";
inline constexpr const char* kValueChangedUp = "valuechangedup";
inline constexpr const char* kValueChangedDown = "valuechangeddown";
inline constexpr const char* kValueChangedLeft = "valuechangedleft";
inline constexpr const char* kValueChangedRight = "valuechangedright";
inline constexpr const char* kReturn = "return";
inline constexpr const char* kSetFocus = "setfocus";
inline constexpr const char* kKillFocus = "killfocus";
inline constexpr const char* kWindowInit = "windowinit";
inline constexpr const char* kTimer = "timer";
}  // namespace notify

struct Notification {
    QString type;
    QPointer<QWidget> sender;
    QString name;      // the sender's object name
    QString userData;  // the sender's user data, empty when it has none
    int index = -1;    // item index, or timer id for "timer"

    bool is(const char* t) const { return type == QLatin1String(t); }
    // The user data as an integer (the channel or band index); -1 when it is not a number.
    int userIndex() const {
        bool ok = false;
        const int v = userData.toInt(&ok);
        return ok ? v : -1;
    }
    bool nameIs(const char* n) const {
        return name.compare(QLatin1String(n), Qt::CaseInsensitive) == 0;
    }
    bool nameStartsWith(const char* prefix) const { return name.startsWith(QLatin1String(prefix)); }
};

}  // namespace norvane::ui
