// The response chart: its data, its layout and what it tells the window. Painting is in
// UIEqualizerPaint.cpp, the pointer in UIEqualizerMouse.cpp.
#include "ui/toolkit/UIEqualizer.h"

#include <QEvent>
#include <algorithm>

namespace norvane::ui {

using curve::Box;
using curve::Point;

UIEqualizer::UIEqualizer(QWidget* parent) : ChartWidget(kLineColor, parent) {
    // Mouse tracking delivers move events even without a button held.
    setMouseTracking(true);
}

void UIEqualizer::setCurEqBands(std::span<const EqualizerBand> bands, int selected) {
    // Bands beyond the chart's fixed capacity are ignored.
    mBandCount = static_cast<int>(std::min(bands.size(), mBands.size()));
    for (int i = 0; i < mBandCount; ++i)
        mBands[static_cast<size_t>(i)].value = bands[static_cast<size_t>(i)];
    // With zero bands, all_of over an empty range is true, so the chart counts as fully bypassed.
    // Entering or leaving that state redraws the base layer.
    const bool allBypass = std::all_of(bands.begin(), bands.begin() + mBandCount,
                                       [](const EqualizerBand& b) { return b.gain == 0.0f; });
    if (allBypass != mAllBypass) mBaseChanged = true;
    mAllBypass = allBypass;
    // The selection is stored even when out of range, but userdata is set only for a valid band.
    mCurrentControlIndex = selected;
    if (selected >= 0 && selected < mBandCount) setProperty("userdata", QString::number(selected));
    fullLayout();
    update();
}

void UIEqualizer::setCurEqHpLp(int hpFreq, int lpFreq) {
    // A frequency that is not to be shown becomes -1, and layoutHandles() then gives it an empty
    // box.
    mHpFreq = curve::handleShown(hpFreq) ? hpFreq : -1;
    mLpFreq = curve::handleShown(lpFreq) ? lpFreq : -1;
    layoutHandles(scalePercent());
    update();
}

void UIEqualizer::setCurves(std::span<const ChannelCurveData> channels, int currentChannel) {
    // An empty list keeps the previous curves.
    if (channels.empty()) return;
    const int count = static_cast<int>(std::min(channels.size(), mChannels.size()));
    // A different channel count or current channel redraws both layers.
    if (count != mChannelCount || currentChannel != mCurrentChannel)
        mOthersChanged = mCurrentChanged = true;
    // Only the curves that changed are drawn anew (while a band is dragged, the edited one).
    for (size_t i = 0; i < mChannels.size(); ++i) {
        Channel next;
        if (i < static_cast<size_t>(count)) {
            const ChannelCurveData& from = channels[i];
            next.visible = from.visible;
            // Copies are cut to the fixed array sizes, so longer input is truncated.
            std::copy_n(from.freq.begin(), std::min(from.freq.size(), next.freq.size()),
                        next.freq.begin());
            std::copy_n(from.gain.begin(), std::min(from.gain.size(), next.gain.size()),
                        next.gain.begin());
        }
        if (next == mChannels[i]) continue;
        (static_cast<int>(i) == currentChannel ? mCurrentChanged : mOthersChanged) = true;
        mChannels[i] = next;
    }
    mChannelCount = count;
    mCurrentChannel = currentChannel;
    update();
}

void UIEqualizer::setDragAllDirection(bool on) {
    mDragAllDirection = on;
    update();
}

EqualizerBand UIEqualizer::band(int index) const {
    // Out-of-range indexes give a default band; the other getters below give an empty point or
    // rectangle.
    if (index < 0 || index >= mBandCount) return {};
    return mBands[static_cast<size_t>(index)].value;
}

QPoint UIEqualizer::bandPoint(int index) const {
    if (index < 0 || index >= mBandCount) return {};
    const Point p = mBands[static_cast<size_t>(index)].point;
    return {p.x, p.y};
}

QRect UIEqualizer::markerRect(int index) const {
    if (index < 0 || index >= mBandCount) return {};
    return toQRect(mBands[static_cast<size_t>(index)].marker);
}

QRect UIEqualizer::qHandleRect(int side) const {
    // Side is 0 or 1, one Q handle on each side of the selected band.
    if (side < 0 || side > 1) return {};
    return toQRect(mQHandles[static_cast<size_t>(side)]);
}

QRect UIEqualizer::highPassRect() const {
    return toQRect(mHpBox);
}

QRect UIEqualizer::lowPassRect() const {
    return toQRect(mLpBox);
}

QRect UIEqualizer::infoRect() const {
    return toQRect(mInfoBox);
}

void UIEqualizer::loadSkinImages(const Skin& skin, int dpi) {
    mSkin = &skin;
    mSkinDpi = dpi;
    mLogo.load(mSkin, mSkinDpi);
    mBaseChanged = true;
    update();
}

void UIEqualizer::attributeChanged(const QByteArray& name, const QVariant& value) {
    if (name == "bypassfont") {
        // A value that is not an integer keeps the previous font.
        mBypassFont = intAttribute(value).value_or(mBypassFont);
    } else if (name == "curvecolor") {
        // Parsed into at most kMaxCurveColors colours, with kOtherCurveColor as the fallback.
        mCurveColors = parseArgbList(value.toString(), kMaxCurveColors, kOtherCurveColor);
        mOthersChanged = true;
    } else if (name == "curvelogo") {
        mLogo.setAttribute(value.toString());
        mLogo.load(mSkin, mSkinDpi);
    }
    // Attributes style the text and the logo of the base layer.
    mBaseChanged = true;
    update();
}

void UIEqualizer::changeEvent(QEvent* event) {
    ChartWidget::changeEvent(event);
    const QEvent::Type t = event->type();
    // Palette, font and style changes affect the base layer's text and are redrawn.
    if (t == QEvent::PaletteChange || t == QEvent::FontChange || t == QEvent::StyleChange)
        mBaseChanged = true;
}

void UIEqualizer::resizeEvent(QResizeEvent* event) {
    ChartWidget::resizeEvent(event);
    // The chart is the control's rectangle: a new size (a new display scale) lays it out anew.
    if (mLayoutDone) fullLayout();
}

void UIEqualizer::fullLayout() {
    const int percent = scalePercent();
    mAxes = curve::Axes(chartBox());
    // Bands are still laid out on unusable axes, but later resizes do not trigger a relayout until
    // the axes become usable.
    if (mAxes.usable()) mLayoutDone = true;
    const Box& chart = mAxes.chart();
    for (int i = 0; i < mBandCount; ++i) {
        Band& b = mBands[static_cast<size_t>(i)];
        // Each band's point is its frequency and gain mapped through the axes, and its marker box
        // is placed around that point.
        b.point = {mAxes.xOf(b.value.freq), mAxes.yOf(b.value.gain)};
        b.marker = curve::markerBox(chart, b.point, percent);
    }
    layoutSelection(percent);
    layoutHandles(percent);
}

void UIEqualizer::incrementalLayout() {
    // Only the selected band's marker is recomputed from its current point. Other bands, and every
    // band's point, keep their positions.
    const int percent = scalePercent();
    if (hasSelection()) {
        Band& b = mBands[static_cast<size_t>(mCurrentControlIndex)];
        b.marker = curve::markerBox(mAxes.chart(), b.point, percent);
    }
    layoutSelection(percent);
    layoutHandles(percent);
}

void UIEqualizer::layoutSelection(int percent) {
    // Everything is cleared first, so without a selection the info box and the Q handles stay
    // empty.
    mInfoText.clear();
    mInfoBox = {};
    mQHandles = {};
    if (!hasSelection()) return;
    const Band& b = mBands[static_cast<size_t>(mCurrentControlIndex)];
    const Box& chart = mAxes.chart();
    mInfoText = QString::fromStdString(curve::infoText(b.value, mDragAllDirection));
    mInfoBox = curve::infoBox(chart, b.point, mDragAllDirection, percent);
    // Q handles exist only in drag-all-direction mode.
    if (!mDragAllDirection) return;
    for (int side = 0; side < 2; ++side)
        mQHandles[static_cast<size_t>(side)] =
            curve::qHandleBox(chart, b.point, b.value.q, side, percent);
}

void UIEqualizer::layoutHandles(int percent) {
    mHpBox = mHpFreq >= 0 ? curve::highPassBox(mAxes, mHpFreq, percent) : Box{};
    mLpBox = mLpFreq >= 0 ? curve::lowPassBox(mAxes, mLpFreq, percent) : Box{};
}

void UIEqualizer::select(int index) {
    // Not range-checked, and userdata is set for any index, unlike setCurEqBands(). The markers
    // are not laid out again.
    mCurrentControlIndex = index;
    setProperty("userdata", QString::number(index));
    layoutSelection(scalePercent());
}

void UIEqualizer::send(const char* type) {
    // Emitted as notify(QString), the signal a SkinWindow connects for custom controls.
    emit notify(QString::fromLatin1(type));
}

}  // namespace norvane::ui
