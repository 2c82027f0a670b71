/*
 * Turns a line edit's arrow keys, Enter, wheel and focus changes into notify signals that carry
 * the notification type as text; any key it does not take goes on to QLineEdit unchanged.
 */
#include "ui/toolkit/SkinEdit.h"

#include <QKeyEvent>
#include <QWheelEvent>

#include "ui/toolkit/Notification.h"

namespace norvane::ui {

SkinEdit::SkinEdit(QWidget* parent) : QLineEdit(parent) {}

void SkinEdit::keyPressEvent(QKeyEvent* event) {
    // The keypad flag is masked out, so the keypad's arrow keys still count as unmodified.
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    const char* type = nullptr;
    switch (event->key()) {
        case Qt::Key_Up:
            type = mods ? nullptr : notify::kValueChangedUp;
            break;
        case Qt::Key_Down:
            type = mods ? nullptr : notify::kValueChangedDown;
            break;
        case Qt::Key_Left:
            type = mods ? nullptr : notify::kValueChangedLeft;
            break;
        case Qt::Key_Right:
            type = mods ? nullptr : notify::kValueChangedRight;
            break;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // Enter and Return are taken whatever the modifiers.
            type = notify::kReturn;
            break;
        default:
            break;
    }
    if (!type) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    event->accept();
    emit notify(QString::fromLatin1(type));
}

void SkinEdit::wheelEvent(QWheelEvent* event) {
    // Ignored so that the wheel event passes on to the parent.
    if (!isEnabled()) {
        event->ignore();
        return;
    }
    // One step per 120 eighths of a degree (one notch); finer wheels add up.
    mWheelRemainder += event->angleDelta().y();
    event->accept();
    while (mWheelRemainder >= 120) {
        mWheelRemainder -= 120;
        emit notify(QString::fromLatin1(notify::kValueChangedUp));
    }
    while (mWheelRemainder <= -120) {
        mWheelRemainder += 120;
        emit notify(QString::fromLatin1(notify::kValueChangedDown));
    }
}

void SkinEdit::focusInEvent(QFocusEvent* event) {
    // The base class handles the focus change before the window is told.
    QLineEdit::focusInEvent(event);
    emit notify(QString::fromLatin1(notify::kSetFocus));
}

void SkinEdit::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    emit notify(QString::fromLatin1(notify::kKillFocus));
}

}  // namespace norvane::ui
