/*
 * Base for the response charts. Dynamic property changes and the font property feed the shared
 * TextAttributes and then the virtual attributeChanged hook, whose default only repaints.
 * Subclasses call scalePercent, fillBackground and drawGrid while painting.
 */
#include "ui/toolkit/ChartWidget.h"

#include <QDynamicPropertyChangeEvent>
#include <QPainter>

#include "app/DisplayScale.h"
#include "ui/toolkit/SkinWindow.h"

namespace norvane::ui {

ChartWidget::ChartWidget(QRgb defaultTextColor, QWidget* parent) : QWidget(parent) {
    mText.textColor = defaultTextColor;
}

int ChartWidget::scalePercent() const {
    return displayScaleOf(this) * 100 / kBaseDpi;
}

QVariant ChartWidget::fontAttribute() const {
    return mText.font;
}

void ChartWidget::setFontAttribute(const QVariant& value) {
    // A QFont goes to QWidget's own font. Any other value is treated as a layout font index,
    // stored in the text attributes and announced to attributeChanged under the name font.
    if (value.typeId() == QMetaType::QFont) {
        setFont(value.value<QFont>());
        return;
    }
    mText.apply("font", value);
    attributeChanged("font", value);
}

bool ChartWidget::event(QEvent* event) {
    if (event->type() == QEvent::DynamicPropertyChange) {
        const QByteArray name = static_cast<QDynamicPropertyChangeEvent*>(event)->propertyName();
        const QVariant value = property(name.constData());
        mText.apply(name, value);
        attributeChanged(name, value);
    }
    return QWidget::event(event);
}

void ChartWidget::attributeChanged(const QByteArray&, const QVariant&) {
    update();
}

void ChartWidget::fillBackground(QPainter& p) const {
    p.fillRect(rect(), palette().color(backgroundRole()));
}

void ChartWidget::drawGrid(QPainter& p, const curve::Box& chart, const Grid& grid, QColor color,
                           int width) const {
    // A width of 0 or less is drawn as 1.
    const int w = std::max(1, width);
    p.save();
    // Antialiasing is off so that lines at integer coordinates cover whole pixels instead of
    // blending across two.
    p.setRenderHint(QPainter::Antialiasing, false);
    // The frame lies inside the chart, so that it shows at every width.
    p.fillRect(QRect(chart.left, chart.top, chart.width(), w), color);
    p.fillRect(QRect(chart.left, chart.bottom - w, chart.width(), w), color);
    p.fillRect(QRect(chart.left, chart.top, w, chart.height()), color);
    p.fillRect(QRect(chart.right - w, chart.top, w, chart.height()), color);
    QPen pen(color, w);
    pen.setCapStyle(Qt::FlatCap);
    p.setPen(pen);
    // Lines stop one pixel before right and bottom, which lie just past the box's last row and
    // column.
    for (int y : grid.solidY) p.drawLine(chart.left, y, chart.right - 1, y);
    for (int x : grid.lineX) p.drawLine(x, chart.top, x, chart.bottom - 1);
    pen.setStyle(Qt::DotLine);
    p.setPen(pen);
    for (int y : grid.dottedY) p.drawLine(chart.left, y, chart.right - 1, y);
    p.restore();
}

}  // namespace norvane::ui
