// The response chart under the pointer: hovering selects a band, a press captures a marker, a
// Q handle or a crossover handle, moves edit what is captured and the release ends it with the
// final value. Only the left button edits; other buttons, double clicks and the wheel are left
// to the parent as for any control.
#include <QMouseEvent>
#include <cmath>

#include "ui/toolkit/UIEqualizer.h"

namespace norvane::ui {

using curve::Point;

namespace {

// The position is rounded to whole pixels in the control's coordinates, the form that the layout
// boxes are tested against.
Point pointOf(const QMouseEvent* e) {
    const QPoint p = e->position().toPoint();
    return {p.x(), p.y()};
}

}  // namespace

// Markers are searched in band order, so where markers overlap the lowest index wins; -1 when no
// marker holds the point or there are no bands.
int UIEqualizer::bandAt(Point p) const {
    for (int k = 0; k < mBandCount; ++k)
        if (mBands[static_cast<size_t>(k)].marker.contains(p)) return k;
    return -1;
}

// The Q handles count only while they are shown, that is with all-direction dragging on and a band
// selected; otherwise their boxes are ignored.
bool UIEqualizer::onQHandle(Point p) const {
    return mDragAllDirection && hasSelection() &&
           (mQHandles[0].contains(p) || mQHandles[1].contains(p));
}

void UIEqualizer::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return ChartWidget::mousePressEvent(event);
    // Accepted, so that the moves and the release of this press come here.
    event->accept();
    pressAt(pointOf(event));
}

// Without a capture a move is a hover, which may select a band and notify; with a capture it edits
// what the press caught.
void UIEqualizer::mouseMoveEvent(QMouseEvent* event) {
    event->accept();
    if (mCapture == NOT_CAPTURED)
        hoverAt(pointOf(event));
    else
        dragTo(pointOf(event), false);
}

// The capture is cleared only after the final dragTo, which needs it to know what to finish; the
// repaint turns a crossover label from red back to white.
void UIEqualizer::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return ChartWidget::mouseReleaseEvent(event);
    event->accept();
    if (mCapture != NOT_CAPTURED) dragTo(pointOf(event), true);
    mCapture = NOT_CAPTURED;
    update();
}

// The order of the checks sets the priority where boxes overlap: Q handles first, then markers,
// then crossover handles. A press on a marker selects it but sends nothing; a notification comes
// only from the drag.
void UIEqualizer::pressAt(Point p) {
    if (onQHandle(p)) {
        setCursor(Qt::SizeHorCursor);
        mCapture = FACTOR_CAPTURED;
        return;
    }
    if (const int k = bandAt(p); k >= 0) {
        setCursor(mDragAllDirection ? Qt::SizeAllCursor : Qt::SizeVerCursor);
        select(k);
        mCapture = INDEX_CAPTURED;
        update();
        return;
    }
    // H wins when both crossover boxes hold the point, and each counts only while its frequency is
    // not -1.
    const bool onHigh = mHpFreq >= 0 && mHpBox.contains(p);
    const bool onLow = !onHigh && mLpFreq >= 0 && mLpBox.contains(p);
    if (!onHigh && !onLow) return;
    setCursor(Qt::SizeHorCursor);
    // Grabbing a crossover handle drops the band selection and lays the selection out again for no
    // band.
    mCurrentControlIndex = -1;
    layoutSelection(scalePercent());
    mCapture = onHigh ? HP_CAPTURED : LP_CAPTURED;
    update();
}

void UIEqualizer::hoverAt(Point p) {
    const int k = bandAt(p);
    // A notification is sent only when the hovered band differs from the selected one, so moving
    // within one marker sends once.
    if (k >= 0 && k != mCurrentControlIndex) {
        select(k);
        send("equalizer_eq");
        update();
    }
    if (onQHandle(p))
        setCursor(Qt::SizeHorCursor);
    else if (k >= 0)
        setCursor(Qt::PointingHandCursor);
    else if ((mHpFreq >= 0 && mHpBox.contains(p)) || (mLpFreq >= 0 && mLpBox.contains(p)))
        setCursor(Qt::SizeHorCursor);
    else
        setCursor(Qt::ArrowCursor);
}

// Band and Q edits also need a selection that is still in range; the point passes through
// mAxes.clamp first.
void UIEqualizer::dragTo(Point p, bool released) {
    switch (mCapture) {
        case INDEX_CAPTURED:
            if (hasSelection()) dragBand(mAxes.clamp(p), released);
            break;
        case FACTOR_CAPTURED:
            if (hasSelection()) dragFactor(mAxes.clamp(p), released);
            break;
        case HP_CAPTURED:
        case LP_CAPTURED:
            dragCrossover(mAxes.clamp(p), released);
            break;
        case NOT_CAPTURED:
            break;
    }
}

void UIEqualizer::dragBand(Point p, bool released) {
    Band& b = mBands[static_cast<size_t>(mCurrentControlIndex)];
    b.point.y = p.y;
    if (mDragAllDirection) b.point.x = p.x;
    const int hz = mAxes.hzAt(p.x);
    const float db = mAxes.dbAt(p.y);
    bool changed = false;
    // Gain is stored on release or when it moves by more than 0.001 dB, and frequency only in
    // all-direction mode. The marker box stays where it was pressed until the release recomputes
    // it.
    if (released || std::fabs(db - b.value.gain) > 0.001f) {
        b.value.gain = db;
        changed = true;
    }
    if (mDragAllDirection && (released || hz != b.value.freq)) {
        b.value.freq = hz;
        changed = true;
    }
    if (released) {
        b.marker = curve::markerBox(mAxes.chart(), b.point, scalePercent());
        setCursor(Qt::PointingHandCursor);
    }
    update();
    if (changed) send("equalizer_eq");
}

void UIEqualizer::dragFactor(Point p, bool released) {
    Band& b = mBands[static_cast<size_t>(mCurrentControlIndex)];
    // Q comes from the signed horizontal offset between the pointer and the band's point, at the
    // current scale.
    const float q = curve::qFromHandle(p.x - b.point.x, scalePercent());
    if (released) setCursor(Qt::ArrowCursor);
    // A move that changes Q by less than 0.01 is dropped; a release always stores the value and
    // sends.
    if (!released && std::fabs(q - b.value.q) < 0.01f) return;
    b.value.q = q;
    update();
    send("equalizer_eq");
}

void UIEqualizer::dragCrossover(Point p, bool released) {
    const bool high = mCapture == HP_CAPTURED;
    const int hz = mAxes.hzAt(p.x);
    int& freq = high ? mHpFreq : mLpFreq;
    const int other = high ? mLpFreq : mHpFreq;
    // A hidden partner sets no limit; a shown one cannot be reached or crossed.
    const bool allowed = other < 0 || (high ? hz < other : hz > other);
    // Example: with L at 5000 Hz, dragging H to 6000 Hz is refused and H keeps its frequency, yet
    // the release still lays out the handles and sends the unchanged value.
    const bool changed = allowed && hz != freq;
    if (allowed) freq = hz;
    if (released) setCursor(Qt::ArrowCursor);
    if (!changed && !released) return;
    layoutHandles(scalePercent());
    update();
    send(high ? "equalizer_hp" : "equalizer_lp");
}

}  // namespace norvane::ui
