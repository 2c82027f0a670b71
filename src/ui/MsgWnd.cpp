/*
 * Fills and runs the general message dialog. ShowMessage creates the XML_MSG layout, then
 * setMessage and setButtons adapt its labels and buttons before run() blocks until a close code.
 * ShowQuestion skips setButtons and keeps the layout's buttons. create must succeed before the
 * setters, because they find controls by name in the created layout.
 */
#include "ui/MsgWnd.h"

#include <QLabel>

#include "ui/toolkit/SkinText.h"

namespace norvane::ui {

CMsgWnd::CMsgWnd(SkinWindow* owner)
    : CDialogWnd(owner, QStringLiteral("MsgWnd"), QStringLiteral("msgwnd")) {}

void CMsgWnd::setMessage(const QString& title, const QString& text) {
    setLabelText("MessageTitle", title);
    setLabelText("MessageText", text);
    fitLabelHeight(findControl<QLabel>(QStringLiteral("MessageText")));
}

void CMsgWnd::setButtons(const QStringList& texts, int count) {
    // An index past the list's end reads as an empty text, so a count larger than the list shows
    // the extra buttons with their layout texts. For example, texts {"OK"} with count 2 shows
    // cancel_btn with its own text.
    auto textAt = [&texts](qsizetype i) { return i < texts.size() ? texts[i] : QString(); };
    if (QWidget* confirm = findControl(QStringLiteral("confirm_btn"));
        confirm && !textAt(0).isEmpty())
        ui::setText(confirm, textAt(0));
    if (QWidget* cancel = findControl(QStringLiteral("cancel_btn"))) {
        if (count < 2) {
            cancel->hide();
        } else {
            if (!textAt(1).isEmpty()) ui::setText(cancel, textAt(1));
            cancel->show();
        }
    }
    if (QWidget* third = findControl(QStringLiteral("third_btn")); third && count >= 3) {
        if (!textAt(2).isEmpty()) ui::setText(third, textAt(2));
        third->show();
    }
}

int ShowMessage(SkinWindow* owner, const QString& title, const QString& text,
                const QStringList& buttonTexts, int buttonCount) {
    CMsgWnd dialog(owner);
    if (!dialog.create(QStringLiteral("XML_MSG"))) return kCloseCancel;
    dialog.setMessage(title, text);
    dialog.setButtons(buttonTexts, buttonCount);
    return dialog.run();
}

int ShowQuestion(SkinWindow* owner, const QString& title, const QString& text) {
    CMsgWnd dialog(owner);
    if (!dialog.create(QStringLiteral("XML_MSG"))) return kCloseCancel;
    dialog.setMessage(title, text);
    // Any other code, including 2 from a third button, is returned as cancel.
    return dialog.run() == kCloseConfirm ? kCloseConfirm : kCloseCancel;
}

}  // namespace norvane::ui
