#pragma once
// A progress bar drawn as a ring (layout class "CircleProgress"): the ellipse inscribed in the
// control in the background colour, a pie of it from the bottom, clockwise, of
// value / (maximum - minimum) * 360 degrees in the foreground colour (the minimum is not
// subtracted from the value), and the ellipse 10 pixels inside it in white, which leaves a
// ring. The text of the progress bar, when visible, is drawn in the middle.
//
// Colours: the attributes "bkcolor" and "forecolor" (hexadecimal ARGB, optional "#"); without
// them the palette's base and highlight colours. Value, minimum and maximum are the
// QProgressBar's. User-interface thread only.

#include <QProgressBar>

namespace norvane::ui {

class CCircleProgressUI : public QProgressBar {
    Q_OBJECT
public:
    static constexpr int kRingInset = 10;  // pixels, whatever the display scale

    explicit CCircleProgressUI(QWidget* parent = nullptr);

    // The sweep of the ring in degrees, clockwise from the bottom.
    int sweepDegrees() const;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QColor background() const;
    QColor foreground() const;

    QRgb mBackground = 0;
    QRgb mForeground = 0;
    bool mHasBackground = false;
    bool mHasForeground = false;
};

}  // namespace norvane::ui
