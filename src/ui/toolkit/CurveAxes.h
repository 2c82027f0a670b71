#pragma once
// The arithmetic of the response chart: where a frequency and a gain lie on the chart, what a
// pointer position means, where the band markers, the info text, the Q handles and the crossover
// handles go, the points of a curve, and the sweep of the ring progress. Pure: no Qt, no state.
//
// Pixel constants are stated at 100 % and scaled here by the display scale in percent
// (`percent`, 100 unscaled): a constant c becomes percent * c / 100 in integer arithmetic.
// Rectangles (`Box`) have exclusive right and bottom edges: width = right - left.

#include <array>
#include <span>
#include <string>
#include <vector>

namespace norvane::ui::curve {

struct Point {
    int x = 0;
    int y = 0;
    bool operator==(const Point&) const = default;
};

struct Box {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    int width() const { return right - left; }
    int height() const { return bottom - top; }
    bool empty() const { return right <= left || bottom <= top; }
    // Left and top edges belong to the box, right and bottom do not.
    bool contains(Point p) const {
        return p.x >= left && p.x < right && p.y >= top && p.y < bottom;
    }
    bool operator==(const Box&) const = default;
};

// One equalizer band as the chart shows it.
struct EqualizerBand {
    float gain = 0.0f;  // dB
    float q = 1.0f;
    int freq = 1000;  // Hz
    bool enable = true;
    bool operator==(const EqualizerBand&) const = default;
};

inline constexpr double kMinHz = 20.0;
inline constexpr double kMaxHz = 20000.0;
inline constexpr double kTopDb = 12.0;
inline constexpr double kBottomDb = -18.0;
inline constexpr float kMinQ = 0.5f;
inline constexpr float kMaxQ = 9.0f;
// Curve entries inside this range (both ends included) are drawn.
inline constexpr double kCurveMinHz = 10.0;
inline constexpr double kCurveMaxHz = 20100.0;

// Vertical grid lines; the last (20000 Hz) is never drawn.
inline constexpr std::array<int, 28> kGridHz = {
    20,  30,  40,  50,   60,   70,   80,   90,   100,  200,  300,  400,  500,   600,
    700, 800, 900, 1000, 2000, 3000, 4000, 5000, 6000, 7000, 8000, 9000, 10000, 20000};
inline constexpr int kDrawnGridLines = 27;
// Dotted gain lines of the equalizer chart (+12..-18 dB).
inline constexpr std::array<int, 5> kGridDb = {-15, -10, -5, 5, 10};

// c at the display scale.
inline int px(int c, int percent) {
    return percent * c / 100;
}

// The equalizer chart's axes: 20..20000 Hz logarithmic, +12 dB at the top, -18 dB at the bottom,
// 0 dB at top + height * 12 / 30.
class Axes {
public:
    Axes() = default;
    explicit Axes(Box chart);

    const Box& chart() const { return mChart; }
    float zeroY() const { return mZeroY; }
    // Width, height and the 0 dB line are all non-zero.
    bool usable() const;

    int xOf(double hz) const;
    // Rounded half away from zero; x - left is taken in single precision.
    int hzAt(int x) const;
    int yOf(double db) const;
    float dbAt(int y) const;
    // `p` moved into the chart (right and bottom edges included).
    Point clamp(Point p) const;

private:
    Box mChart;
    float mZeroY = 0.0f;
};

// The 16 x 16 marker centred on a band's point, held inside the chart.
Box markerBox(const Box& chart, Point p, int percent);
// The info text of the selected band: "%.1f dB", or "%d Hz %0.2f Q %.1f dB" when dragging moves
// the frequency too.
std::string infoText(const EqualizerBand& band, bool allDirection);
// Its box: 50 (150 when dragging moves the frequency too) wide and 15 high, below the point, or
// above it near the bottom, held inside the chart.
Box infoBox(const Box& chart, Point p, bool allDirection, int percent);
// The distance of the Q handles from the band's point for quality `q`.
int qHandleDistance(float q, int percent);
// The left (side 0) and right (side 1) Q handle of a band at `p` with quality `q`.
Box qHandleBox(const Box& chart, Point p, float q, int side, int percent);
// The quality a Q handle dragged to `dx` pixels from the band's point stands for.
float qFromHandle(int dx, int percent);
// The "H" (high pass) and "L" (low pass) handles at a crossover frequency.
Box highPassBox(const Axes& axes, int hz, int percent);
Box lowPassBox(const Axes& axes, int hz, int percent);
// A crossover handle frequency that is shown (20..20000 Hz).
bool handleShown(int hz);

// The drawn points of a curve: entries from the last to the first whose frequency lies within
// 10..20100 Hz, each at (x of its frequency, y of its gain). Smoothed, each point after the first
// is the mean of itself and the previous smoothed point, and a point left of the chart repeats
// the previous one.
std::vector<Point> curvePoints(const Axes& axes, std::span<const double> hz,
                               std::span<const double> db, bool smoothed);

// The empty ±20 dB chart: 0 dB at top + height * 20 / 40.
class AcAxes {
public:
    explicit AcAxes(Box chart);
    const Box& chart() const { return mChart; }
    int zeroY() const { return mZeroY; }
    int xOf(double hz) const;
    int yOf(int db) const;

private:
    Box mChart;
    int mZeroY = 0;
};
// Dotted gain lines of the empty chart.
inline constexpr std::array<int, 6> kAcGridDb = {-15, -10, -5, 5, 10, 15};

// The ring progress's sweep in degrees: value / (maximum - minimum) * 360, truncated, within
// -360..360; 0 for an empty range.
int ringSweep(double value, double minimum, double maximum);

}  // namespace norvane::ui::curve
