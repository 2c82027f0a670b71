/*
 * Runs the name-entry dialog and keeps the name within a UTF-16 unit limit. CutToUnits trims
 * without leaving a dangling high surrogate. setName applies that cut to the preset and caps the
 * edit's length, and onConfirm cuts the typed text again before storing it in mName and closing.
 * The buffer overload of AskName converts a NUL-terminated char16_t array to and from the QString
 * overload.
 */
#include "ui/NameMsgWnd.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <algorithm>

namespace norvane::ui {

QString CutToUnits(const QString& text, int maxUnits) {
    if (maxUnits <= 0) return {};
    if (text.size() <= maxUnits) {
        // A lone high surrogate at the end (a pair cut elsewhere) is no character either.
        if (!text.isEmpty() && text.back().isHighSurrogate()) return text.left(text.size() - 1);
        return text;
    }
    QString cut = text.left(maxUnits);
    // Example: with maxUnits 3 and a surrogate pair as the third and fourth units, left(3) ends in
    // the high surrogate, which is dropped, leaving 2 units.
    if (cut.back().isHighSurrogate()) cut.chop(1);
    return cut;
}

CNameMsgWnd::CNameMsgWnd(SkinWindow* owner, int maxUnits)
    : CDialogWnd(owner, QStringLiteral("NameMsgWnd"), QStringLiteral("namemsgwnd")),
      mMaxUnits(std::max(0, maxUnits)) {}

QLineEdit* CNameMsgWnd::edit() const {
    return findControl<QLineEdit>(QStringLiteral("name_edt"));
}

void CNameMsgWnd::setName(const QString& name) {
    if (QLineEdit* e = edit()) {
        // The edit's maximum length is at least 1 even when the limit is 0; onConfirm then still
        // cuts the stored name to empty.
        e->setMaxLength(std::max(1, mMaxUnits));
        e->setText(CutToUnits(name, mMaxUnits));
        e->setFocus();
    }
}

void CNameMsgWnd::notify(const Notification& n) {
    if (n.is(notify::kReturn) && n.nameIs("name_edt")) return onConfirm();
    CDialogWnd::notify(n);
}

void CNameMsgWnd::onConfirm() {
    mName = CutToUnits(edit() ? edit()->text() : QString(), mMaxUnits);
    endModal(kCloseConfirm);
}

void CNameMsgWnd::keyPressEvent(QKeyEvent* event) {
    QLineEdit* e = edit();
    if (e && !e->hasFocus()) {
        e->setFocus();
        // The key that moved the focus is forwarded to the edit so it is not lost. Escape and keys
        // without text fall through to the dialog's own key handling.
        if (event->key() != Qt::Key_Escape && !event->text().isEmpty()) {
            QCoreApplication::sendEvent(e, event);
            return;
        }
    }
    CDialogWnd::keyPressEvent(event);
}

int AskName(SkinWindow* owner, QString& name, int maxUnits) {
    CNameMsgWnd dialog(owner, maxUnits);
    if (!dialog.create(QStringLiteral("XML_MSG_NAME"))) return kCloseCancel;
    dialog.setName(name);
    const int code = dialog.run();
    if (code == kCloseConfirm) name = dialog.name();
    return code;
}

int AskName(SkinWindow* owner, char16_t* nameBuffer, size_t bufferUnits) {
    if (!nameBuffer || bufferUnits == 0) return kCloseCancel;
    const size_t capacity = bufferUnits - 1;  // room for the terminator
    // The shown name stops at the first NUL or at capacity, so a buffer without a terminator is
    // never read past its last usable unit.
    size_t length = 0;
    while (length < capacity && nameBuffer[length]) ++length;
    QString name = QString::fromUtf16(nameBuffer, static_cast<qsizetype>(length));
    // The limit is capped at 1 << 20 before the conversion to int.
    const int code = AskName(owner, name, static_cast<int>(std::min<size_t>(capacity, 1 << 20)));
    if (code == kCloseConfirm) {
        const size_t n = std::min(static_cast<size_t>(name.size()), capacity);
        std::copy_n(reinterpret_cast<const char16_t*>(name.utf16()), n, nameBuffer);
        nameBuffer[n] = u'\0';
    }
    return code;
}

}  // namespace norvane::ui
