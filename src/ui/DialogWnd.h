#pragma once
// The common behaviour of the program's small modal windows: a pop-up tool window over its
// owner (no taskbar entry), sized by its layout at the display scale, centred over the owner
// and run modally; the owner is blocked meanwhile and activated again afterwards.
//
// Buttons (names compared without regard to case): confirm_btn closes with 1, cancel_btn and
// closebtn with 0, third_btn with 2; closing the window otherwise gives 0. Escape does nothing
// and Enter only reaches the focused control.

#include <QString>

#include "ui/toolkit/SkinWindow.h"

class QLabel;

namespace norvane::ui {

inline constexpr int kCloseCancel = 0;
inline constexpr int kCloseConfirm = 1;
inline constexpr int kCloseThird = 2;

class CDialogWnd : public SkinWindow {
    Q_OBJECT
public:
    // `className` becomes the object name ("MsgWnd"), `caption` the window title ("msgwnd"),
    // by which the main window finds open dialogs.
    CDialogWnd(SkinWindow* owner, const QString& className, const QString& caption);

    // Builds the layout and applies the display scale of the screens. False when the layout
    // is missing (logged); such a dialog must not be run.
    bool create(const QString& layoutId);
    // Runs the dialog modally and returns its close code.
    int run() { return showModal(); }

protected:
    void notify(const Notification& n) override;
    // confirm_btn: closes with 1 unless a dialog gives it another meaning.
    virtual void onConfirm() { endModal(kCloseConfirm); }

    // Sets a label's text when `text` is not empty (an empty text keeps the layout's).
    void setLabelText(const char* name, const QString& text);
    // Grows a word-wrapped label to the height its text needs, moving the controls below it
    // and the window down by the same amount.
    void fitLabelHeight(QLabel* label);
};

}  // namespace norvane::ui
