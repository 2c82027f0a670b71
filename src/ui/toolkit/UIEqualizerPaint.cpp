// Painting the response chart: background, frame and grid, the logo or the all-bypass text,
// the other channels' curves smoothed, the edited channel's curve, the band labels, the info
// text and Q handles of the selected band, and the crossover handles.
#include <QPainter>
#include <algorithm>

#include "ui/toolkit/SkinText.h"
#include "ui/toolkit/UIEqualizer.h"

namespace norvane::ui {

using curve::Box;
using curve::Point;

namespace {

// Whether every point lies beyond the same edge of `keep`: a Bézier segment lies within the
// hull of its control points, so such a segment (or line) draws nothing inside `keep`.
bool allBeyond(std::span<const Point> pts, const QRectF& keep) {
    auto every = [&](auto beyond) { return std::all_of(pts.begin(), pts.end(), beyond); };
    return every([&](Point q) { return q.x < keep.left(); }) ||
           every([&](Point q) { return q.x > keep.right(); }) ||
           every([&](Point q) { return q.y < keep.top(); }) ||
           every([&](Point q) { return q.y > keep.bottom(); });
}

}  // namespace

QPainterPath bezierChain(std::span<const Point> points, const QRectF& keep) {
    QPainterPath path;
    if (points.size() < 2) return path;
    // Segments that lie wholly outside `keep` are left out (a deep crossover slope reaches
    // far below the chart, where flattening and stroking it would cost the most); the next
    // segment drawn starts where it begins.
    bool moved = false;
    auto add = [&](size_t first, size_t count) {
        const std::span<const Point> seg = points.subspan(first, count + 1);
        if (!keep.isNull() && allBeyond(seg, keep)) {
            moved = false;
            return;
        }
        if (!moved) path.moveTo(seg[0].x, seg[0].y);
        moved = true;
        if (count == 3)
            path.cubicTo(seg[1].x, seg[1].y, seg[2].x, seg[2].y, seg[3].x, seg[3].y);
        else
            path.lineTo(seg[1].x, seg[1].y);
    };
    size_t i = 0;
    for (; i + 3 < points.size(); i += 3) add(i, 3);
    for (; i + 1 < points.size(); ++i) add(i, 1);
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
    // What lies farther outside the control than the pen reaches cannot show.
    const qreal reach = pen.widthF() + 2.0;
    const QRectF keep = QRectF(rect()).adjusted(-reach, -reach, reach, reach);
    return {bezierChain(points, keep), pen};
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
