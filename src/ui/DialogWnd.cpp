/*
 * Builds a skinned modal tool window from a named layout and maps its standard button clicks to
 * close codes. It also offers helpers for setting label text and for growing word-wrapped labels.
 * Clicks that match no standard button, and all other notifications, go on to SkinWindow.
 */
#include "ui/DialogWnd.h"

#include <QLabel>

#include "app/Log.h"
#include "ui/toolkit/DisplayScaler.h"
#include "ui/toolkit/SkinText.h"

namespace norvane::ui {

CDialogWnd::CDialogWnd(SkinWindow* owner, const QString& className, const QString& caption)
    : SkinWindow(owner->skin(), owner, Qt::Tool) {
    setObjectName(className);
    setWindowTitle(caption);
}

bool CDialogWnd::create(const QString& layoutId) {
    if (!buildLayout(layoutId)) {
        DebugLogA("%s: layout %s is missing\n", objectName().toUtf8().constData(),
                  layoutId.toUtf8().constData());
        return false;
    }
    setDisplayScale(QueryDisplayScale());
    return true;
}

void CDialogWnd::notify(const Notification& n) {
    if (n.is(notify::kClick)) {
        if (n.nameIs("confirm_btn")) return onConfirm();
        if (n.nameIs("cancel_btn") || n.nameIs("closebtn")) return endModal(kCloseCancel);
        if (n.nameIs("third_btn")) return endModal(kCloseThird);
    }
    SkinWindow::notify(n);
}

void CDialogWnd::setLabelText(const char* name, const QString& text) {
    if (text.isEmpty()) return;
    if (QWidget* label = findControl(QString::fromLatin1(name))) ui::setText(label, text);
}

void CDialogWnd::fitLabelHeight(QLabel* label) {
    if (!label || !label->wordWrap() || !content()) return;
    const int needed = label->heightForWidth(label->width());
    // For example, a label 40 high that needs 58 grows by 18. Each sibling that starts below its
    // old bottom moves down 18, and the content and the fixed window size also grow by 18.
    const int grow = needed - label->height();
    if (grow <= 0) return;
    const int below = label->geometry().bottom();
    // Only direct children of the label's parent move; controls elsewhere in the window stay where
    // they are.
    for (QWidget* w : label->parentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (w != label && w->y() > below) w->move(w->x(), w->y() + grow);
    label->resize(label->width(), needed);
    content()->resize(content()->width(), content()->height() + grow);
    setFixedSize(content()->size());
}

}  // namespace norvane::ui
