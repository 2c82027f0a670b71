#pragma once
// The response chart of the equalizer (layout class "Curve"): 20 Hz..20 kHz on a logarithmic
// axis, +12..-18 dB, the response curves of up to 8 channels, a numbered marker per band of
// the edited channel, the crossover handles "H" and "L", and an info text for the selected
// band. The user edits by dragging: a marker changes its band's gain (and, when dragging moves
// in all directions, its frequency), the two Q handles beside the selected band its Q, and
// "H" and "L" the crossover frequencies.
//
// Notifications (signal notify, which the window delivers with the control's name and user
// data): "equalizer_eq" when a band was selected by hovering or edited (the user data then
// holds the band's index in decimal), "equalizer_hp" / "equalizer_lp" when a crossover
// handle was dragged. The receiver reads the edited values back (band(), hpFreq(), lpFreq()).
// Nothing is sent for what the program sets.
//
// Attributes (dynamic properties of the layout): the label's text attributes
// (ControlAttributes.h), "bypassfont" (font index of the all-bypass text), "curvecolor" (up to
// 12 colours "#AARRGGBB #AARRGGBB ..." for the channels' curves), "curvelogo" (an image,
// SkinImage.h, drawn instead of the all-bypass text).
//
// The chart is the control's rectangle; it is laid out again when the control is resized (a
// display-scale change) and by setCurEqBands. Pixel constants follow the display scale of the
// window the control sits in. User-interface thread only.

#include <QImage>
#include <QPainterPath>
#include <QPen>
#include <array>
#include <span>
#include <vector>

#include "ui/toolkit/ChartWidget.h"
#include "ui/toolkit/CurveAxes.h"
#include "ui/toolkit/SkinImage.h"

namespace norvane::ui {

using curve::EqualizerBand;

// One channel's curve for setCurves: frequencies in Hz and gains in dB, index by index (512 of
// each are taken; fewer leave the rest at 0 Hz, which is not drawn), and whether it is shown
// beside the edited channel.
struct ChannelCurveData {
    std::span<const double> freq;
    std::span<const double> gain;
    bool visible = false;
};

// A chain of cubic Bézier segments through a point list as control points: the first point,
// then two control points and an end point per segment. Points left over after the last whole
// segment (a count that is not 3k + 1) are joined by straight lines, so the chain always ends
// at the last point. Fewer than two points give an empty path. With `keep` given, segments
// whose points all lie beyond one edge of it (so nothing of them shows inside) are left out.
QPainterPath bezierChain(std::span<const curve::Point> points, const QRectF& keep = QRectF());

class UIEqualizer : public ChartWidget, public SkinImageUser {
    Q_OBJECT
public:
    static constexpr int kMaxBands = 31;
    static constexpr int kMaxChannels = 8;
    static constexpr int kCurvePoints = 512;
    static constexpr size_t kMaxCurveColors = 12;
    static constexpr QRgb kLineColor = 0xff596274;
    static constexpr QRgb kCurrentCurveColor = 0xff026df9;
    static constexpr QRgb kOtherCurveColor = 0xff646464;
    static constexpr QRgb kBypassTextColor = 0x77777777;

    enum Capture { NOT_CAPTURED = 0, INDEX_CAPTURED, FACTOR_CAPTURED, HP_CAPTURED, LP_CAPTURED };

    explicit UIEqualizer(QWidget* parent = nullptr);

    // The edited channel's bands (at most 31 are taken) and the selected one (-1: none; when
    // it names a band, it also becomes the user data). Lays the chart out again.
    void setCurEqBands(std::span<const EqualizerBand> bands, int selected);
    // Crossover handle frequencies; one outside 20..20000 Hz hides its handle.
    void setCurEqHpLp(int hpFreq, int lpFreq);
    // The channels' curves (at most 8; none: nothing changes) and the edited channel, drawn
    // whether or not it is marked visible.
    void setCurves(std::span<const ChannelCurveData> channels, int currentChannel);
    // True: dragging a marker moves the frequency too, and the Q handles are shown.
    void setDragAllDirection(bool on);

    int bandCount() const { return mBandCount; }
    // Band `index` as edited (a default band outside 0..bandCount()-1).
    EqualizerBand band(int index) const;
    int currentControlIndex() const { return mCurrentControlIndex; }
    int hpFreq() const { return mHpFreq; }  // -1: hidden
    int lpFreq() const { return mLpFreq; }  // -1: hidden
    bool dragAllDirection() const { return mDragAllDirection; }
    Capture capture() const { return mCapture; }

    // Geometry in the control's coordinates (empty for what is not shown).
    QPoint bandPoint(int index) const;
    QRect markerRect(int index) const;
    QRect qHandleRect(int side) const;  // 0 left, 1 right
    QRect highPassRect() const;
    QRect lowPassRect() const;
    QRect infoRect() const;
    QString infoText() const { return mInfoText; }

    void loadSkinImages(const Skin& skin, int dpi) override;

signals:
    void notify(const QString& type);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void attributeChanged(const QByteArray& name, const QVariant& value) override;

private:
    struct Band {
        EqualizerBand value;
        curve::Point point;
        curve::Box marker;
    };
    struct Channel {
        std::array<double, kCurvePoints> freq{};
        std::array<double, kCurvePoints> gain{};
        bool visible = false;
        bool operator==(const Channel&) const = default;
    };
    struct CurvePath {
        QPainterPath path;
        QPen pen;
    };

    // Layout (UIEqualizer.cpp).
    void fullLayout();
    void incrementalLayout();
    void layoutSelection(int percent);
    void layoutHandles(int percent);
    bool hasSelection() const {
        return mCurrentControlIndex >= 0 && mCurrentControlIndex < mBandCount;
    }
    void select(int index);
    void send(const char* type);

    // Painting (UIEqualizerPaint.cpp).
    void paintChart(QPainter& p, int percent) const;
    void paintMarks(QPainter& p, int percent) const;
    void updateCurvePaths(int percent);
    CurvePath curvePath(const Channel& c, bool smoothed, const QPen& pen) const;
    void updateBaseLayer(int percent);
    QFont chartFont(int index, int percent) const;

    // Pointer (UIEqualizerMouse.cpp).
    int bandAt(curve::Point p) const;
    bool onQHandle(curve::Point p) const;
    void pressAt(curve::Point p);
    void hoverAt(curve::Point p);
    void dragTo(curve::Point p, bool released);
    void dragBand(curve::Point p, bool released);
    void dragFactor(curve::Point p, bool released);
    void dragCrossover(curve::Point p, bool released);

    std::array<Band, kMaxBands> mBands{};
    int mBandCount = 0;
    bool mAllBypass = false;
    std::array<Channel, kMaxChannels> mChannels{};
    int mChannelCount = 0;
    int mCurrentChannel = 0;
    std::vector<QRgb> mCurveColors;
    int mBypassFont = -1;
    SkinImage mLogo;
    const Skin* mSkin = nullptr;
    int mSkinDpi = 96;

    int mCurrentControlIndex = -1;
    Capture mCapture = NOT_CAPTURED;
    bool mDragAllDirection = false;
    QString mInfoText;
    curve::Box mInfoBox;
    std::array<curve::Box, 2> mQHandles{};
    int mHpFreq = -1;
    int mLpFreq = -1;
    curve::Box mHpBox;
    curve::Box mLpBox;
    curve::Axes mAxes;
    bool mLayoutDone = false;

    // What painting keeps between frames. The curves as drawn are rebuilt when their data,
    // the chart or the scale change: the edited channel's alone while it is dragged. The
    // base layer holds everything painted before the edited channel's curve (background,
    // grid, logo or all-bypass text, the other channels' curves) and is painted again only
    // when one of those changes, so a frame is a copy, one curve and the marks.
    struct LayerKey {
        QSize size;
        int percent = 0;
        QRgb background = 0;
        QString bypassText;
        bool operator==(const LayerKey&) const = default;
    };
    std::vector<CurvePath> mOtherPaths;
    CurvePath mCurrentPath;
    bool mOthersChanged = true;
    bool mCurrentChanged = true;
    curve::Box mPathsChart;
    int mPathsPercent = 0;
    QImage mBaseLayer;
    LayerKey mLayerKey;
    bool mBaseChanged = true;
};

}  // namespace norvane::ui
