// Painting the response chart: background, frame and grid, the logo or the all-bypass text,
// the other channels' curves smoothed, the edited channel's curve, the band labels, the info
// text and Q handles of the selected band, and the crossover handles.
#include <QPainter>

#include "ui/toolkit/SkinText.h"
#include "ui/toolkit/UIEqualizer.h"

namespace norvane::ui {

using curve::Box;
using curve::Point;

QPainterPath bezierChain(std::span<const Point> points) {
    QPainterPath path;
    if (points.size() < 2) return path;
    path.moveTo(points[0].x, points[0].y);
    size_t i = 1;
    for (; i + 2 < points.size(); i += 3)
        path.cubicTo(points[i].x, points[i].y, points[i + 1].x, points[i + 1].y, points[i + 2].x,
                     points[i + 2].y);
    for (; i < points.size(); ++i) path.lineTo(points[i].x, points[i].y);
    return path;
}

void UIEqualizer::paintEvent(QPaintEvent*) {
    if (!mLayoutDone)
        fullLayout();
    else
        incrementalLayout();
    const int percent = scalePercent();
    updateCurvePaths(percent);
    updateBaseLayer(percent);
    QPainter p(this);
    p.drawImage(0, 0, mBaseLayer);
    if (!mCurrentPath.path.isEmpty()) {
        p.save();
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setPen(mCurrentPath.pen);
        p.setBrush(Qt::NoBrush);
        p.drawPath(mCurrentPath.path);
        p.restore();
    }
    paintMarks(p, percent);
}

void UIEqualizer::updateBaseLayer(int percent) {
    const QColor background = palette().color(backgroundRole());
    const LayerKey key{size(), percent, background.rgba(),
                       mAllBypass ? resolveText(QStringLiteral("${all_bypass}")) : QString()};
    if (!mBaseChanged && key == mLayerKey && !mBaseLayer.isNull()) return;
    mBaseChanged = false;
    mLayerKey = key;
    // An opaque layer covers the whole control: nothing beneath it needs painting.
    setAttribute(Qt::WA_OpaquePaintEvent, background.alpha() == 255);
    const qreal ratio = devicePixelRatioF();
    // Opaque when the background is, so that the layer is copied rather than blended.
    mBaseLayer =
        QImage(size() * ratio, background.alpha() == 255 ? QImage::Format_RGB32
                                                         : QImage::Format_ARGB32_Premultiplied);
    mBaseLayer.setDevicePixelRatio(ratio);
    mBaseLayer.fill(Qt::transparent);
    QPainter p(&mBaseLayer);
    paintChart(p, percent);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setBrush(Qt::NoBrush);
    for (const CurvePath& c : mOtherPaths) {
        p.setPen(c.pen);
        p.drawPath(c.path);
    }
}

QFont UIEqualizer::chartFont(int index, int percent) const {
    return skinFont(index, font(), percent);
}

void UIEqualizer::paintChart(QPainter& p, int percent) const {
    fillBackground(p);
    const Box& chart = mAxes.chart();
    Grid grid;
    grid.solidY.push_back(static_cast<int>(mAxes.zeroY()));
    for (int db : curve::kGridDb) grid.dottedY.push_back(mAxes.yOf(db));
    for (int i = 0; i < curve::kDrawnGridLines; ++i)
        grid.lineX.push_back(mAxes.xOf(curve::kGridHz[static_cast<size_t>(i)]));
    drawGrid(p, chart, grid, QColor::fromRgba(kLineColor), percent / 100);

    if (mLogo.isSet()) {
        mLogo.draw(p, rect(), percent);
    } else if (mAllBypass) {
        p.setPen(QColor::fromRgba(kBypassTextColor));
        p.setFont(chartFont(mBypassFont, percent));
        const QRect area(QPoint(chart.left, chart.top + 40), QPoint(chart.right, chart.bottom));
        drawStyledText(p, area, resolveText(QStringLiteral("${all_bypass}")),
                       textAttributes().style);
    }
}

UIEqualizer::CurvePath UIEqualizer::curvePath(const Channel& c, bool smoothed,
                                              const QPen& pen) const {
    std::vector<Point> points = curve::curvePoints(mAxes, c.freq, c.gain, smoothed);
    // The last point is left out, so that the 386 drawn points of the curve grid make 128
    // whole segments.
    if (!points.empty()) points.pop_back();
    return {bezierChain(points), pen};
}

void UIEqualizer::updateCurvePaths(int percent) {
    if (mPathsChart != mAxes.chart() || mPathsPercent != percent) {
        mOthersChanged = mCurrentChanged = true;
        mPathsChart = mAxes.chart();
        mPathsPercent = percent;
    }
    if (mOthersChanged) {
        mOthersChanged = false;
        mBaseChanged = true;
        mOtherPaths.clear();
        const bool thin = mCurveColors.size() > static_cast<size_t>(std::max(mCurrentChannel, 0));
        const qreal width = (thin ? 2.0 : 3.0) * percent / 100.0;
        for (int i = 0; i < mChannelCount; ++i) {
            const Channel& c = mChannels[static_cast<size_t>(i)];
            if (i == mCurrentChannel || !c.visible) continue;
            const size_t n = static_cast<size_t>(i);
            const QRgb color = n < mCurveColors.size() ? mCurveColors[n] : kOtherCurveColor;
            mOtherPaths.push_back(curvePath(c, true, QPen(QColor::fromRgba(color), width)));
        }
    }
    if (mCurrentChanged) {
        mCurrentChanged = false;
        mCurrentPath = {};
        if (mCurrentChannel >= 0 && mCurrentChannel < mChannelCount)
            mCurrentPath =
                curvePath(mChannels[static_cast<size_t>(mCurrentChannel)], false,
                          QPen(QColor::fromRgba(kCurrentCurveColor), 2.0 * percent / 100.0));
    }
}

void UIEqualizer::paintMarks(QPainter& p, int percent) const {
    const TextStyle& style = textAttributes().style;
    p.setFont(chartFont(textAttributes().font, percent));
    const QColor red = QColor::fromRgba(0xffff0000);
    const QColor white = QColor::fromRgba(0xffffffff);
    for (int i = 0; i < mBandCount; ++i) {
        p.setPen(i == mCurrentControlIndex ? red : white);
        drawStyledText(p, toQRect(mBands[static_cast<size_t>(i)].marker), QString::number(i + 1),
                       style);
    }
    if (hasSelection()) {
        p.setPen(red);
        drawStyledText(p, toQRect(mInfoBox), mInfoText, style);
        if (mDragAllDirection) {
            p.setPen(QPen(red, std::max(1, percent / 100)));
            p.setBrush(Qt::NoBrush);
            for (const Box& handle : mQHandles) p.drawRect(toQRect(handle));
        }
    }
    if (mHpFreq >= 0) {
        p.setPen(mCapture == HP_CAPTURED ? red : white);
        drawStyledText(p, toQRect(mHpBox), QStringLiteral("H"), style);
    }
    if (mLpFreq >= 0) {
        p.setPen(mCapture == LP_CAPTURED ? red : white);
        drawStyledText(p, toQRect(mLpBox), QStringLiteral("L"), style);
    }
}

}  // namespace norvane::ui
