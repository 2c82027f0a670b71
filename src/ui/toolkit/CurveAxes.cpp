/*
 * Converts between frequency or gain and pixel positions on the two chart types, and places the
 * equalizer's markers, info text, Q handles and crossover handles relative to a band's point. Axes
 * and AcAxes store only the chart box and the y of the 0 dB line, both fixed at construction.
 * Every placement function takes the chart or an Axes plus the scale percent and returns a new
 * Box, so no state is shared between calls. hzAt, dbAt and qFromHandle invert xOf, yOf and
 * qHandleDistance for pointer input.
 */
#include "ui/toolkit/CurveAxes.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace norvane::ui::curve {
namespace {

const double kLogMin = std::log10(kMinHz);
// The axis spans three decades: log10(20000) - log10(20) = 3, so each tenfold step in frequency
// covers a third of the width.
const double kLogSpan = std::log10(kMaxHz) - std::log10(kMinHz);

// x of a frequency on a logarithmic 20..20000 Hz axis across `chart`. A frequency of 0 Hz or
// less (nothing the program stores) is taken as 1 Hz, far left of the chart.
int logX(const Box& chart, double hz) {
    // The result is truncated toward zero. On a chart with left 0 and width 300, 200 Hz is one
    // decade up, at 300 * 1 / 3 = 100.
    const double v =
        chart.left + chart.width() * (std::log10(std::max(hz, 1.0)) - kLogMin) / kLogSpan;
    return static_cast<int>(v);
}

// [centre - size / 2, centre + size / 2] held inside [lo, hi].
void spanInside(int centre, int size, int lo, int hi, int& from, int& to) {
    const int half = size / 2;
    // Near an edge the span is pinned to that edge and keeps its full size: centre 5, size 16, lo
    // 0 gives 0..16 instead of -3..13.
    if (centre < lo + half) {
        from = lo;
        to = lo + size;
    } else if (centre > hi - half) {
        from = hi - size;
        to = hi;
    } else {
        from = centre - half;
        to = centre + half;
    }
}

// A box of the selected band placed below its point, or above near the bottom of the chart:
// `near` and `far` are the offsets of its edges from the point (or from the chart's edge).
void rowsBesidePoint(const Box& chart, int y, int nearTop, int farTop, int percent, Box& b) {
    const int near = px(nearTop, percent);
    const int far = px(farTop, percent);
    // Four placements are checked in order. Within 14 px of the top, the box goes in a fixed band
    // below the chart top. In the last 10 px, it goes in a mirrored band above the chart bottom.
    // Within 29 px of the bottom, it goes above the point; otherwise it goes below. For the info
    // box at 100 % with y 50 in a 0..200 chart, the last case gives rows 64..79.
    if (y < chart.top + px(14, percent)) {
        b.top = chart.top + px(nearTop + 8, percent);
        b.bottom = chart.top + px(farTop + 8, percent);
    } else if (y >= chart.bottom - px(10, percent)) {
        b.top = chart.bottom - px(farTop + 8, percent);
        b.bottom = chart.bottom - px(nearTop + 8, percent);
    } else if (y > chart.bottom - px(29, percent)) {
        b.top = y - far;
        b.bottom = y - near;
    } else {
        b.top = y + near;
        b.bottom = y + far;
    }
}

Box crossoverBox(const Axes& axes, int hz, double db, int extraHeight, int percent) {
    const Box& chart = axes.chart();
    Box b;
    const int width = px(14, percent);
    const int x = axes.xOf(hz);
    b.left = x - width / 2;
    b.right = b.left + width;
    // The handle is kept inside the chart only horizontally. Its top follows the given gain line
    // and is not clamped vertically.
    if (b.left < chart.left) {
        b.left = chart.left;
        b.right = chart.left + width;
    } else if (b.right > chart.right) {
        b.right = chart.right;
        b.left = chart.right - width;
    }
    b.top = axes.yOf(db);
    b.bottom = b.top + px(10, percent) + extraHeight;
    return b;
}

}  // namespace

Axes::Axes(Box chart)
    : mChart(chart), mZeroY(static_cast<float>(chart.top + chart.height() * 12 / 30)) {}

bool Axes::usable() const {
    // A default-constructed Axes is all zeros and is never usable. A chart at top 0 shorter than 3
    // px also gives a zero 0 dB line.
    return mChart.width() != 0 && mChart.height() != 0 && mZeroY != 0.0f;
}

int Axes::xOf(double hz) const {
    return logX(mChart, hz);
}

int Axes::hzAt(int x) const {
    // A non-positive width would divide by zero, so the low end of the range is returned instead.
    if (mChart.width() <= 0) return static_cast<int>(kMinHz);
    const float offset = static_cast<float>(x - mChart.left);
    // This inverts xOf: with width 300, an x 100 px right of left gives 10^(log10 20 + 1) = 200
    // Hz.
    const double hz = std::pow(10.0, kLogMin + offset * kLogSpan / mChart.width());
    return static_cast<int>(std::lround(hz));
}

int Axes::yOf(double db) const {
    const double zero = mZeroY;
    // Gains above 0 spread 12 dB over the part above the 0 dB line; gains below spread 18 dB over
    // the part below it. The product is rounded before the division. With top 0, zero 120 and
    // bottom 300, +6 dB gives 120 - 720 / 12 = 60, and -9 dB gives 120 + 1620 / 18 = 210.
    if (db > 0) return static_cast<int>(zero - std::round((zero - mChart.top) * db) / kTopDb);
    if (db < 0)
        return static_cast<int>(zero - std::round((mChart.bottom - zero) * db) / -kBottomDb);
    return static_cast<int>(zero);
}

float Axes::dbAt(int y) const {
    const float fy = static_cast<float>(y);
    // This inverts yOf with the same 12 and 18 dB spans: y 60 gives (120 - 60) / 120 * 12 = 6 dB.
    if (fy < mZeroY) return (mZeroY - fy) / (mZeroY - static_cast<float>(mChart.top)) * 12.0f;
    if (fy > mZeroY) return -(fy - mZeroY) / (static_cast<float>(mChart.bottom) - mZeroY) * 18.0f;
    return 0.0f;
}

Point Axes::clamp(Point p) const {
    // std::max keeps the upper bound at or above the lower bound, as std::clamp requires, even
    // when the box is inverted.
    return {std::clamp(p.x, mChart.left, std::max(mChart.left, mChart.right)),
            std::clamp(p.y, mChart.top, std::max(mChart.top, mChart.bottom))};
}

Box markerBox(const Box& chart, Point p, int percent) {
    const int size = px(16, percent);
    Box b;
    spanInside(p.x, size, chart.left, chart.right, b.left, b.right);
    spanInside(p.y, size, chart.top, chart.bottom, b.top, b.bottom);
    return b;
}

std::string infoText(const EqualizerBand& band, bool allDirection) {
    char text[96];
    if (allDirection) {
        char q[32];
        // Q is formatted with two decimals first. A band with freq 1000, q 1.41 and gain 3.5 gives
        // "1000 Hz 1.41 Q 3.5 dB".
        std::snprintf(q, sizeof q, "%0.2f", static_cast<double>(band.q));
        std::snprintf(text, sizeof text, "%d Hz %s Q %.1f dB", band.freq, q,
                      static_cast<double>(band.gain));
    } else {
        std::snprintf(text, sizeof text, "%.1f dB", static_cast<double>(band.gain));
    }
    return text;
}

Box infoBox(const Box& chart, Point p, bool allDirection, int percent) {
    Box b;
    spanInside(p.x, px(allDirection ? 150 : 50, percent), chart.left, chart.right, b.left, b.right);
    // Rows 14..29 from the point make the box 15 px high at 100 %.
    rowsBesidePoint(chart, p.y, 14, 29, percent, b);
    return b;
}

int qHandleDistance(float q, int percent) {
    const double clamped = std::clamp(static_cast<double>(q), double{kMinQ}, double{kMaxQ});
    // The distance is 81 / Q rounded, then scaled and truncated. At 100 %, Q 1 gives 81 px, Q 9
    // gives 9 px and Q 0.5 gives 162 px.
    return static_cast<int>(std::round(81.0 / clamped) * percent / 100.0);
}

Box qHandleBox(const Box& chart, Point p, float q, int side, int percent) {
    // Side 0 places the handle left of the point; any other value places it right.
    const int d = side == 0 ? -qHandleDistance(q, percent) : qHandleDistance(q, percent);
    Box b;
    b.left = p.x - px(4, percent) + d;
    b.right = p.x + px(4, percent) + d;
    rowsBesidePoint(chart, p.y, 4, 12, percent, b);
    return b;
}

float qFromHandle(int dx, int percent) {
    // The distance is bounded to 3..162 px at the scale. The upper bound matches the Q 0.5 end of
    // qHandleDistance; at 100 %, dx -81 gives Q 1.
    const int distance = std::clamp(std::abs(dx), px(3, percent), px(162, percent));
    // At scales below 34 % the lower bound truncates to 0, so a dx of 0 would divide by zero; the
    // top Q is returned instead.
    if (distance <= 0) return kMaxQ;
    const float q = static_cast<float>(percent) * 81.0f / 100.0f / static_cast<float>(distance);
    return std::clamp(q, kMinQ, kMaxQ);
}

Box highPassBox(const Axes& axes, int hz, int percent) {
    return crossoverBox(axes, hz, -8.0, 0, percent);
}

Box lowPassBox(const Axes& axes, int hz, int percent) {
    // The low-pass handle sits on the -11 dB line and is 2 px taller than the high-pass handle,
    // which sits at -8 dB.
    return crossoverBox(axes, hz, -11.0, 2, percent);
}

bool handleShown(int hz) {
    return hz >= kMinHz && hz <= kMaxHz;
}

std::vector<Point> curvePoints(const Axes& axes, std::span<const double> hz,
                               std::span<const double> db, bool smoothed) {
    std::vector<Point> out;
    const size_t count = std::min(hz.size(), db.size());
    out.reserve(count);
    float prevX = 0.0f;
    float prevY = 0.0f;
    // The loop walks from the last entry to the first. Skipped entries leave prevX and prevY
    // unchanged, so smoothing carries across gaps; the two are read only once a point has been
    // added.
    for (size_t k = count; k-- > 0;) {
        if (hz[k] < kCurveMinHz || hz[k] > kCurveMaxHz) continue;
        float x = static_cast<float>(axes.xOf(hz[k]));
        float y = static_cast<float>(axes.yOf(db[k]));
        if (smoothed && !out.empty()) {
            if (x < static_cast<float>(axes.chart().left)) {
                x = prevX;
                y = prevY;
            } else {
                // With smoothing, each point is the mean with the previous smoothed point: raw x
                // values 100 then 110 give 100 and 105.
                x = (x + prevX) / 2.0f;
                y = (y + prevY) / 2.0f;
            }
        }
        prevX = x;
        prevY = y;
        out.push_back({static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y))});
    }
    return out;
}

// 0 dB is in the middle: top 0 and height 200 give zero 100, and yOf(10) = 100 - 100 * 10 / 20 =
// 50.
AcAxes::AcAxes(Box chart) : mChart(chart), mZeroY(chart.top + chart.height() * 20 / 40) {}

int AcAxes::xOf(double hz) const {
    return logX(mChart, hz);
}

int AcAxes::yOf(int db) const {
    if (db > 0) return mZeroY - (mZeroY - mChart.top) * db / 20;
    if (db < 0) return mZeroY + (mChart.bottom - mZeroY) * -db / 20;
    return mZeroY;
}

int ringSweep(double value, double minimum, double maximum) {
    const double range = maximum - minimum;
    // A zero range, or a non-finite quotient from an infinite or NaN value, gives 0. Value 25 on
    // the range 0..100 sweeps 90 degrees.
    if (range == 0.0 || !std::isfinite(value / range)) return 0;
    return static_cast<int>(std::clamp(std::trunc(value / range * 360.0), -360.0, 360.0));
}

}  // namespace norvane::ui::curve
