/*
 * Draws a progress bar as a ring. Dynamic property changes to bkcolor and forecolor are parsed
 * into stored colours, each with a set flag. paintEvent layers the background ellipse, the
 * foreground pie sized by sweepDegrees, a white inner ellipse and the centred text.
 */
#include "ui/toolkit/CCircleProgressUI.h"

#include <QDynamicPropertyChangeEvent>
#include <QPainter>

#include "ui/toolkit/ControlAttributes.h"
#include "ui/toolkit/CurveAxes.h"

namespace norvane::ui {

CCircleProgressUI::CCircleProgressUI(QWidget* parent) : QProgressBar(parent) {}

int CCircleProgressUI::sweepDegrees() const {
    return curve::ringSweep(value(), minimum(), maximum());
}

bool CCircleProgressUI::event(QEvent* event) {
    if (event->type() == QEvent::DynamicPropertyChange) {
        const QByteArray name = static_cast<QDynamicPropertyChangeEvent*>(event)->propertyName();
        const std::optional<QRgb> color = parseArgb(property(name.constData()).toString());
        if (name == "bkcolor") {
            // A colour that does not parse clears the flag, so the palette colour is used again.
            mHasBackground = color.has_value();
            mBackground = color.value_or(0);
        } else if (name == "forecolor") {
            mHasForeground = color.has_value();
            mForeground = color.value_or(0);
        }
        update();
    }
    return QProgressBar::event(event);
}

QColor CCircleProgressUI::background() const {
    return mHasBackground ? QColor::fromRgba(mBackground) : palette().color(QPalette::Base);
}

QColor CCircleProgressUI::foreground() const {
    return mHasForeground ? QColor::fromRgba(mForeground) : palette().color(QPalette::Highlight);
}

void CCircleProgressUI::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(Qt::NoPen);
    const QRectF ring = rect();
    p.setBrush(background());
    p.drawEllipse(ring);
    // Qt counts angles counter-clockwise from 3 o'clock in sixteenths of a degree: the bottom
    // is -90 degrees, and a clockwise sweep is negative.
    p.setBrush(foreground());
    // Example: a sweep of 90 draws from -1440 with a span of -1440 sixteenths, the quarter from
    // the bottom round to 9 o'clock.
    p.drawPie(ring, -90 * 16, -sweepDegrees() * 16);
    p.setBrush(QColor::fromRgba(0xffffffff));
    // Covering the pie's middle with white leaves only a band kRingInset pixels wide, which is the
    // ring.
    p.drawEllipse(ring.adjusted(kRingInset, kRingInset, -kRingInset, -kRingInset));
    if (isTextVisible()) {
        p.setPen(palette().color(QPalette::Text));
        p.drawText(rect(), Qt::AlignCenter, text());
    }
}

}  // namespace norvane::ui
