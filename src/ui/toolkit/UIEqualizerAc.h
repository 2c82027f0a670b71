#pragma once
// An empty response chart (layout class "CurveAc"): frame and grid of a ±20 dB chart over
// 20 Hz..20 kHz, with no curves and no markers. It takes the label's text attributes
// (ControlAttributes.h) and ignores the pointer: presses, moves and the wheel neither change
// it nor reach the window. User-interface thread only.

#include "ui/toolkit/ChartWidget.h"

namespace norvane::ui {

class UIEqualizerAc : public ChartWidget {
    Q_OBJECT
public:
    static constexpr QRgb kLineColor = 0xff444444;

    explicit UIEqualizerAc(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
};

}  // namespace norvane::ui
