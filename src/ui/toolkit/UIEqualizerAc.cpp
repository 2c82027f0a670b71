/*
 * Paints an empty ±20 dB chart on every paint: the background, a solid zero-dB line, a dotted line
 * at each grid level and vertical lines at the drawn grid frequencies. Each pointer and wheel
 * handler accepts its event and does nothing else.
 */
#include "ui/toolkit/UIEqualizerAc.h"

#include <QMouseEvent>
#include <QPainter>

namespace norvane::ui {

UIEqualizerAc::UIEqualizerAc(QWidget* parent) : ChartWidget(kLineColor, parent) {}

void UIEqualizerAc::paintEvent(QPaintEvent*) {
    QPainter p(this);
    fillBackground(p);
    const curve::AcAxes axes(chartBox());
    Grid grid;
    grid.solidY.push_back(axes.zeroY());
    for (int db : curve::kAcGridDb) grid.dottedY.push_back(axes.yOf(db));
    for (int i = 0; i < curve::kDrawnGridLines; ++i)
        grid.lineX.push_back(axes.xOf(curve::kGridHz[static_cast<size_t>(i)]));
    // The grid is drawn one pixel wide at every display scale.
    drawGrid(p, axes.chart(), grid, QColor::fromRgba(kLineColor), 1);
}

// Accepting the event without acting keeps it from reaching the parent window.
void UIEqualizerAc::mousePressEvent(QMouseEvent* event) {
    event->accept();
}

void UIEqualizerAc::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
}

void UIEqualizerAc::mouseDoubleClickEvent(QMouseEvent* event) {
    event->accept();
}

void UIEqualizerAc::mouseMoveEvent(QMouseEvent* event) {
    event->accept();
}

void UIEqualizerAc::wheelEvent(QWheelEvent* event) {
    event->accept();
}

}  // namespace norvane::ui
