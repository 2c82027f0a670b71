#pragma once
// What the sender of a notification holds, read by the main window's routing: an option's or
// button's checked state, a slider's value, an edit's text. A sender of another kind (or one
// already gone) reads as unchecked, 0 or empty.

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QLineEdit>
#include <string>

#include "ui/toolkit/Notification.h"

namespace norvane::ui {

inline bool checkedOf(const Notification& n) {
    auto* b = qobject_cast<QAbstractButton*>(n.sender.data());
    return b && b->isChecked();
}

inline int sliderOf(const Notification& n) {
    auto* s = qobject_cast<QAbstractSlider*>(n.sender.data());
    return s ? s->value() : 0;
}

inline std::string editOf(const Notification& n) {
    auto* e = qobject_cast<QLineEdit*>(n.sender.data());
    return e ? e->text().toStdString() : std::string();
}

}  // namespace norvane::ui
