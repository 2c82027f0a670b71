#pragma once
// The common part of the response charts (UIEqualizer, UIEqualizerAc): the label's text
// attributes read from the layout's dynamic properties, the display scale of the window the
// chart sits in, and the drawing of the chart's frame and grid.
//
// The chart is the control's own rectangle (no padding). Its background is the control's
// palette colour for its background role, which the skin's style sheet sets
// ("background-color"). User-interface thread only.

#include <QWidget>
#include <vector>

#include "ui/toolkit/ControlAttributes.h"
#include "ui/toolkit/CurveAxes.h"

namespace norvane::ui {

// A chart box as a Qt rectangle (an empty box as a null one).
inline QRect toQRect(const curve::Box& b) {
    return b.empty() ? QRect() : QRect(b.left, b.top, b.width(), b.height());
}

class ChartWidget : public QWidget {
    Q_OBJECT
    // A layout's "font" attribute is a font index (skinFont); QWidget's own property of that
    // name would refuse it. A QFont (a Designer font) sets the control's font as usual.
    Q_PROPERTY(QVariant font READ fontAttribute WRITE setFontAttribute)

public:
    ChartWidget(QRgb defaultTextColor, QWidget* parent);

    const TextAttributes& textAttributes() const { return mText; }
    // The display scale in percent (100 unscaled) of the window the chart sits in.
    int scalePercent() const;

    QVariant fontAttribute() const;
    void setFontAttribute(const QVariant& value);

protected:
    bool event(QEvent* event) override;
    // A dynamic property (attribute) was set; the text attributes are applied already.
    virtual void attributeChanged(const QByteArray& name, const QVariant& value);

    curve::Box chartBox() const { return {0, 0, width(), height()}; }
    // Lines across the chart at the given y (solid and dotted), vertical lines at the given x
    // from top to bottom, and the frame, all in `color` and `width` pixels.
    struct Grid {
        std::vector<int> solidY;
        std::vector<int> dottedY;
        std::vector<int> lineX;
    };
    void drawGrid(QPainter& p, const curve::Box& chart, const Grid& grid, QColor color,
                  int width) const;
    void fillBackground(QPainter& p) const;

private:
    TextAttributes mText;
};

}  // namespace norvane::ui
