#include "ui/toolkit/SkinSlider.h"

#include "ui/toolkit/Notification.h"

namespace norvane::ui {

SkinSlider::SkinSlider(QWidget* parent) : QSlider(parent) {
    // Qt reports a drag's new position before it becomes the value: the notification waits
    // for the value, so that a handler reading it sees the position the handle was moved to.
    connect(this, &QAbstractSlider::sliderMoved, this, [this] { mMovePending = true; });
    connect(this, &QAbstractSlider::valueChanged, this, [this] {
        if (!mMovePending) return;
        mMovePending = false;
        emit notify(QString::fromLatin1(notify::kMoveValueChanged));
    });
    connect(this, &QAbstractSlider::sliderReleased, this,
            [this] { emit notify(QString::fromLatin1(notify::kValueChanged)); });
}

void SkinSlider::reportStep(int before) {
    if (!isSliderDown() && value() != before)
        emit notify(QString::fromLatin1(notify::kValueChanged));
}

void SkinSlider::keyPressEvent(QKeyEvent* event) {
    const int before = value();
    QSlider::keyPressEvent(event);
    reportStep(before);
}

void SkinSlider::wheelEvent(QWheelEvent* event) {
    const int before = value();
    QSlider::wheelEvent(event);
    reportStep(before);
}

void SkinSlider::mousePressEvent(QMouseEvent* event) {
    mMovePending = false;
    const int before = value();
    QSlider::mousePressEvent(event);
    reportStep(before);
    mAfterPress = value();
}

void SkinSlider::mouseReleaseEvent(QMouseEvent* event) {
    const bool dragging = isSliderDown();  // a drag reports through sliderReleased
    QSlider::mouseReleaseEvent(event);
    if (!dragging && value() != mAfterPress)
        emit notify(QString::fromLatin1(notify::kValueChanged));
}

void SkinSlider::focusInEvent(QFocusEvent* event) {
    QSlider::focusInEvent(event);
    emit notify(QString::fromLatin1(notify::kSetFocus));
}

void SkinSlider::focusOutEvent(QFocusEvent* event) {
    QSlider::focusOutEvent(event);
    emit notify(QString::fromLatin1(notify::kKillFocus));
}

}  // namespace norvane::ui
