// The equalizer's response chart: its arithmetic from tables, and the control itself built
// from a layout, driven with the mouse as a person drags markers and handles.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QTest>
#include <cmath>
#include <vector>

#include "CustomControlsFixture.h"
#include "dsp/ChannelCurve.h"
#include "ui/toolkit/CurveAxes.h"
#include "ui/toolkit/UIEqualizer.h"

namespace norvane::ui {
namespace {

using curve::Axes;
using curve::Box;
using curve::Point;
using Summary = std::vector<std::string>;

// A 600 x 300 chart whose corner is not at the origin, to catch a forgotten left or top.
const Axes kAxes(Box{50, 20, 650, 320});

TEST(CurveAxes, MapsFrequencyAndGainBothWays) {
    EXPECT_EQ(kAxes.zeroY(), 140.0f);  // top + 120
    struct Hz {
        double hz;
        int x;
    };
    for (const Hz& c : std::vector<Hz>{{20, 50}, {1000, 389}, {20000, 650}, {100, 189}})
        EXPECT_EQ(kAxes.xOf(c.hz), c.x) << c.hz;
    struct X {
        int x;
        int hz;
    };
    for (const X& c : std::vector<X>{{389, 991}, {390, 1002}, {50, 20}, {650, 20000}})
        EXPECT_EQ(kAxes.hzAt(c.x), c.hz) << c.x;
    struct Db {
        double db;
        int y;
    };
    for (const Db& c : std::vector<Db>{{12, 20}, {6, 80}, {0, 140}, {-9, 230}, {-18, 320}})
        EXPECT_EQ(kAxes.yOf(c.db), c.y) << c.db;
    struct Y {
        int y;
        float db;
    };
    for (const Y& c :
         std::vector<Y>{{20, 12.0f}, {80, 6.0f}, {140, 0.0f}, {320, -18.0f}, {141, -0.1f}})
        EXPECT_FLOAT_EQ(kAxes.dbAt(c.y), c.db) << c.y;
    EXPECT_EQ(kAxes.clamp({10, 400}), (Point{50, 320}));
    EXPECT_EQ(kAxes.clamp({700, 0}), (Point{650, 20}));
}

TEST(CurveAxes, PlacesMarkersInfoAndHandlesInsideTheChart) {
    const Box chart = kAxes.chart();
    struct Case {
        Point p;
        Box marker;
        Box info;     // gain only: 50 wide
        Box qHandle;  // right handle at Q 1 (81 px)
    };
    const std::vector<Case> cases = {
        // Mid chart: below the point.
        {{300, 140}, {292, 132, 308, 148}, {275, 154, 325, 169}, {377, 144, 385, 152}},
        // At the left and top edges: held inside; the info and the handle go below the top.
        {{52, 25}, {50, 20, 66, 36}, {50, 42, 100, 57}, {129, 32, 137, 40}},
        // Near the bottom: above the point.
        {{640, 300}, {632, 292, 648, 308}, {600, 271, 650, 286}, {717, 288, 725, 296}},
        // At the bottom: above the chart's bottom.
        {{300, 315}, {292, 304, 308, 320}, {275, 283, 325, 298}, {377, 300, 385, 308}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.p.x << "," << c.p.y);
        EXPECT_EQ(curve::markerBox(chart, c.p, 100), c.marker);
        EXPECT_EQ(curve::infoBox(chart, c.p, false, 100), c.info);
        EXPECT_EQ(curve::qHandleBox(chart, c.p, 1.0f, 1, 100), c.qHandle);
    }
    EXPECT_EQ(curve::infoBox(chart, {300, 140}, true, 100).width(), 150);
    // "H" at -8 dB and "L" at -11 dB, 14 wide, pushed inside the chart.
    EXPECT_EQ(curve::highPassBox(kAxes, 1000, 100), (Box{382, 220, 396, 230}));
    EXPECT_EQ(curve::lowPassBox(kAxes, 20000, 100), (Box{636, 250, 650, 262}));
    EXPECT_EQ(curve::infoText({-3.25f, 1.414f, 1000, true}, true), "1000 Hz 1.41 Q -3.2 dB");
    EXPECT_EQ(curve::infoText({6.0f, 1.0f, 1000, true}, false), "6.0 dB");
}

TEST(CurveAxes, QualityAndHandleDistanceAgreeAtEveryScale) {
    struct Case {
        float q;
        int percent;
        int distance;
    };
    for (const Case& c : std::vector<Case>{{0.5f, 100, 162},
                                           {9.0f, 100, 9},
                                           {20.0f, 100, 9},
                                           {0.1f, 100, 162},
                                           {1.0f, 100, 81},
                                           {0.5f, 200, 324},
                                           {9.0f, 80, 7},
                                           {2.0f, 125, 51}}) {
        SCOPED_TRACE(testing::Message() << "Q " << c.q << " at " << c.percent);
        EXPECT_EQ(curve::qHandleDistance(c.q, c.percent), c.distance);
    }
    struct Drag {
        int dx;
        int percent;
        float q;
    };
    for (const Drag& c : std::vector<Drag>{{0, 100, 9.0f},
                                           {3, 100, 9.0f},
                                           {-81, 100, 1.0f},
                                           {162, 100, 0.5f},
                                           {1000, 100, 0.5f},
                                           {324, 200, 0.5f},
                                           {162, 200, 1.0f}}) {
        SCOPED_TRACE(testing::Message() << "dx " << c.dx << " at " << c.percent);
        EXPECT_FLOAT_EQ(curve::qFromHandle(c.dx, c.percent), c.q);
    }
}

TEST(CurveAxes, CurvePointsRunFromTheTopFrequencyAndSmoothOtherChannels) {
    const Axes axes(Box{0, 0, 600, 300});
    // 5 Hz and 30 kHz lie outside the drawn range; 15 Hz lies left of the chart.
    const std::vector<double> hz = {5, 15, 100, 1005, 30000};
    const std::vector<double> db = {0, 0, 0, 12, 0};
    EXPECT_EQ(curve::curvePoints(axes, hz, db, false),
              (std::vector<Point>{{340, 0}, {139, 120}, {-24, 120}}));
    // Means of each point and the previous one, rounded half away from zero (239.5 -> 240);
    // the point left of the chart repeats the previous one.
    EXPECT_EQ(curve::curvePoints(axes, hz, db, true),
              (std::vector<Point>{{340, 0}, {240, 60}, {240, 60}}));
}

TEST(BezierChain, WholeSegmentsThenLinesToTheLastPoint) {
    struct Case {
        size_t points;
        int cubics;
        int lines;
    };
    for (const Case& c :
         std::vector<Case>{{1, 0, 0}, {2, 0, 1}, {4, 1, 0}, {6, 1, 2}, {385, 128, 0}}) {
        std::vector<Point> pts;
        for (size_t i = 0; i < c.points; ++i) pts.push_back({static_cast<int>(i), 0});
        const QPainterPath path = bezierChain(pts);
        int cubics = 0;
        int lines = 0;
        for (int i = 0; i < path.elementCount(); ++i) {
            cubics += path.elementAt(i).type == QPainterPath::CurveToElement;
            lines += path.elementAt(i).type == QPainterPath::LineToElement;
        }
        SCOPED_TRACE(c.points);
        EXPECT_EQ(cubics, c.cubics);
        EXPECT_EQ(lines, c.lines);
        if (c.points >= 2) {
            EXPECT_EQ(path.currentPosition(), QPointF(static_cast<qreal>(c.points - 1), 0));
        }
    }
}

TEST(BezierChain, SegmentsOutsideTheKeptAreaAreLeftOutWithoutChangingThePicture) {
    // A curve that dives far below a 200 x 100 chart (as a steep crossover does) and comes
    // back, ending with a line.
    std::vector<Point> pts;
    for (int i = 0; i <= 60; ++i) {
        const int x = i * 4 - 20;
        const int y = (i > 15 && i < 45) ? 50 + (i - 15) * (45 - i) * 200 : 50 + (i % 7);
        pts.push_back({x, y});
    }
    pts.push_back({230, 40});
    const QRectF keep(-4, -4, 208, 108);
    const QPainterPath full = bezierChain(pts);
    const QPainterPath kept = bezierChain(pts, keep);
    EXPECT_LT(kept.elementCount(), full.elementCount() * 2 / 3);
    auto draw = [](const QPainterPath& path) {
        QImage img(200, 100, QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::black);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(Qt::white, 2.0));
        p.drawPath(path);
        return img;
    };
    EXPECT_EQ(draw(kept), draw(full));
}

class CurveControl : public test::CustomControlsWindow {
protected:
    void SetUp() override {
        CustomControlsWindow::SetUp();
        if (HasFatalFailure()) return;
        eq = control<UIEqualizer>("equalizer");
        ASSERT_NE(eq, nullptr);
        ASSERT_EQ(eq->size(), QSize(600, 300));
    }
    // What the window received since the last call.
    Summary notes() {
        Summary s = window.summary();
        window.notes.clear();
        return s;
    }
    void press(QPoint p) { QTest::mousePress(eq, Qt::LeftButton, Qt::NoModifier, p); }
    void move(QPoint p) { QTest::mouseMove(eq, p); }
    void release(QPoint p) { QTest::mouseRelease(eq, Qt::LeftButton, Qt::NoModifier, p); }
    void setBands(std::vector<EqualizerBand> bands, int selected = -1) {
        eq->setCurEqBands(bands, selected);
        notes();
    }
    QImage shot() { return eq->grab().toImage(); }

    UIEqualizer* eq = nullptr;
};

const std::string kEq0 = "equalizer_eq equalizer 0 -1";

TEST_F(CurveControl, BandPointsAndHandlesFollowTheAxesAndTheDisplayScale) {
    eq->setDragAllDirection(true);
    setBands({{6.0f, 0.5f, 1000, true}, {-18.0f, 9.0f, 20, true}}, 0);
    EXPECT_EQ(eq->bandPoint(0), QPoint(339, 60));
    EXPECT_EQ(eq->bandPoint(1), QPoint(0, 300));
    EXPECT_EQ(eq->markerRect(1), QRect(0, 284, 16, 16));
    EXPECT_EQ(eq->qHandleRect(0).center().x() + 1, 339 - 162);
    EXPECT_EQ(eq->qHandleRect(1).center().x() + 1, 339 + 162);
    EXPECT_EQ(eq->infoText(), QStringLiteral("1000 Hz 0.50 Q 6.0 dB"));
    setBands({{6.0f, 9.0f, 1000, true}}, 0);
    EXPECT_EQ(eq->qHandleRect(1).center().x() + 1, 339 + 9);

    // At 200 % the control is twice as large and so is every distance, at once.
    window.setDisplayScale(192);
    ASSERT_EQ(eq->size(), QSize(1200, 600));
    EXPECT_EQ(eq->bandPoint(0), QPoint(679, 120));
    EXPECT_EQ(eq->markerRect(0), QRect(663, 104, 32, 32));
    EXPECT_EQ(eq->qHandleRect(1).center().x() + 1, 679 + 18);
    setBands({{6.0f, 0.5f, 1000, true}}, 0);
    EXPECT_EQ(eq->qHandleRect(1).center().x() + 1, 679 + 324);
}

TEST_F(CurveControl, DraggingAMarkerEditsTheGainAndReportsEachChange) {
    // 6.0005 dB lies on the pixel of 6 dB: a drag that does not leave the row changes it by
    // less than 0.001 dB and sends nothing.
    setBands({{6.0005f, 1.0f, 1000, true}, {0.0f, 1.0f, 100, true}});
    const QPoint at = eq->bandPoint(0);
    ASSERT_EQ(at, QPoint(339, 60));
    press(at);
    EXPECT_EQ(eq->currentControlIndex(), 0);
    EXPECT_EQ(eq->capture(), UIEqualizer::INDEX_CAPTURED);
    EXPECT_EQ(eq->cursor().shape(), Qt::SizeVerCursor);
    move(at + QPoint(10, 0));
    move(at + QPoint(20, 0));
    EXPECT_EQ(notes(), Summary{});
    EXPECT_FLOAT_EQ(eq->band(0).gain, 6.0005f);
    move(QPoint(359, 30));
    EXPECT_FLOAT_EQ(eq->band(0).gain, 9.0f);
    move(QPoint(359, 31));
    EXPECT_FLOAT_EQ(eq->band(0).gain, 8.9f);
    EXPECT_EQ(notes(), (Summary{kEq0, kEq0}));
    // Gain only: the frequency and the point's x stay.
    EXPECT_EQ(eq->band(0).freq, 1000);
    EXPECT_EQ(eq->bandPoint(0), QPoint(339, 31));
    // The release sends the final value, even where the pointer did not move.
    release(QPoint(359, 31));
    EXPECT_EQ(notes(), Summary{kEq0});
    EXPECT_FLOAT_EQ(eq->band(0).gain, 8.9f);
    EXPECT_EQ(eq->capture(), UIEqualizer::NOT_CAPTURED);
    EXPECT_EQ(eq->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(eq->markerRect(0), QRect(331, 23, 16, 16));
    // Below the chart the gain stops at -18 dB.
    press(eq->bandPoint(0));
    move(QPoint(339, 900));
    release(QPoint(339, 900));
    EXPECT_FLOAT_EQ(eq->band(0).gain, -18.0f);
    EXPECT_FLOAT_EQ(eq->band(1).gain, 0.0f);
}

TEST_F(CurveControl, DraggingInAllDirectionsMovesTheFrequencyWithinTheChart) {
    eq->setDragAllDirection(true);
    setBands({{0.0f, 1.0f, 500, true}});
    press(eq->bandPoint(0));
    EXPECT_EQ(eq->cursor().shape(), Qt::SizeAllCursor);
    struct Step {
        QPoint to;
        int hz;
    };
    for (const Step& s : std::vector<Step>{
             {{339, 120}, 991}, {{340, 120}, 1002}, {{2000, 120}, 20000}, {{-50, 120}, 20}}) {
        move(s.to);
        EXPECT_EQ(eq->band(0).freq, s.hz) << s.to.x();
    }
    EXPECT_EQ(notes(), Summary(4, kEq0));
    release(QPoint(340, 120));
    EXPECT_EQ(eq->band(0).freq, 1002);
    EXPECT_EQ(eq->bandPoint(0), QPoint(340, 120));
    EXPECT_EQ(notes(), Summary{kEq0});
}

TEST_F(CurveControl, QHandlesSetTheQualityByTheirDistance) {
    eq->setDragAllDirection(true);
    setBands({{0.0f, 1.0f, 1000, true}}, 0);
    const QPoint band = eq->bandPoint(0);
    const QPoint handle = eq->qHandleRect(1).center();
    ASSERT_EQ(handle.x() + 1, band.x() + 81);
    press(handle);
    EXPECT_EQ(eq->capture(), UIEqualizer::FACTOR_CAPTURED);
    EXPECT_EQ(eq->cursor().shape(), Qt::SizeHorCursor);
    move(QPoint(band.x() + 162, handle.y()));
    EXPECT_FLOAT_EQ(eq->band(0).q, 0.5f);
    move(QPoint(band.x() + 400, handle.y()));  // further out: still 0.5, nothing sent
    EXPECT_EQ(notes(), Summary{kEq0});
    // Onto the band's point: the distance counts as 3 px, Q 27, held at 9.
    move(band);
    release(band);
    EXPECT_FLOAT_EQ(eq->band(0).q, 9.0f);
    EXPECT_EQ(notes(), (Summary{kEq0, kEq0}));
    EXPECT_EQ(eq->cursor().shape(), Qt::ArrowCursor);
    EXPECT_EQ(eq->band(0).freq, 1000);
}

TEST_F(CurveControl, CrossoverHandlesCannotCross) {
    setBands({{0.0f, 1.0f, 5000, true}}, 0);
    eq->setCurEqHpLp(100, 1000);
    press(eq->highPassRect().center());
    EXPECT_EQ(eq->capture(), UIEqualizer::HP_CAPTURED);
    EXPECT_EQ(eq->currentControlIndex(), -1);  // a crossover handle deselects the band
    const int y = eq->highPassRect().center().y();
    move(QPoint(339, y));
    EXPECT_EQ(eq->hpFreq(), 991);
    move(QPoint(340, y));  // 1002 Hz: at or beyond "L"
    move(QPoint(500, y));
    EXPECT_EQ(eq->hpFreq(), 991);
    EXPECT_EQ(notes(), Summary{"equalizer_hp equalizer 0 -1"});
    release(QPoint(500, y));  // reported even though it did not take
    EXPECT_EQ(eq->hpFreq(), 991);
    EXPECT_EQ(notes(), Summary{"equalizer_hp equalizer 0 -1"});

    press(eq->lowPassRect().center());
    EXPECT_EQ(eq->capture(), UIEqualizer::LP_CAPTURED);
    move(QPoint(339, y));  // 991 Hz: on "H"
    release(QPoint(100, y));
    EXPECT_EQ(eq->lpFreq(), 1000);
    EXPECT_EQ(notes(), Summary{"equalizer_lp equalizer 0 -1"});

    // Handles outside 20..20000 Hz are hidden, each on its own.
    eq->setCurEqHpLp(10, 2000);
    EXPECT_EQ(eq->hpFreq(), -1);
    EXPECT_TRUE(eq->highPassRect().isNull());
    EXPECT_EQ(eq->lpFreq(), 2000);
}

TEST_F(CurveControl, HoverSelectsEachBandOnce) {
    setBands({{0.0f, 1.0f, 100, true}, {0.0f, 1.0f, 1000, true}, {0.0f, 1.0f, 10000, true}});
    const QPoint b1 = eq->bandPoint(1);
    move(b1);
    move(b1 + QPoint(3, 3));
    EXPECT_EQ(eq->cursor().shape(), Qt::PointingHandCursor);
    move(QPoint(250, 250));
    EXPECT_EQ(eq->cursor().shape(), Qt::ArrowCursor);
    move(eq->bandPoint(2));
    move(b1);
    EXPECT_EQ(notes(), (Summary{"equalizer_eq equalizer 1 -1", "equalizer_eq equalizer 2 -1",
                                "equalizer_eq equalizer 1 -1"}));
    EXPECT_EQ(eq->currentControlIndex(), 1);
}

// Pixels of `image` in `area` that differ from `other`.
int differing(const QImage& image, const QImage& other, const QRect& area) {
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += image.pixel(x, y) != other.pixel(x, y);
    return n;
}

TEST_F(CurveControl, AllBypassTextShowsUnlessALogoIsSet) {
    // The text sits in the middle of the chart below its top 40 px; the band's marker is at the
    // right edge, out of the way.
    const QRect textArea(100, 130, 400, 80);
    setBands({{12.0f, 1.0f, 20000, true}});
    const QImage edited = shot();
    setBands({{0.0f, 1.0f, 20000, true}});
    const QImage bypassed = shot();
    EXPECT_GT(differing(bypassed, edited, textArea), 100);

    eq->setProperty("curvelogo", QStringLiteral("res='IMG_LOGO' dest='10,10,110,40'"));
    const QImage withLogo = shot();
    EXPECT_EQ(differing(withLogo, edited, textArea), 0);
    EXPECT_GT(differing(withLogo, edited, QRect(10, 10, 100, 30)), 100);
}

// A flat curve at `db` on the curve grid.
dsp::ChannelCurve flat(double db) {
    dsp::ChannelCurveInput in;
    in.eqSize = 1;
    in.bands[0].eqGain = 0.0;
    dsp::ChannelCurve c;
    dsp::ComputeChannelCurve(in, c);
    c.curveGain.fill(db);
    return c;
}

TEST_F(CurveControl, DrawsTheEditedChannelAndTheVisibleOthers) {
    setBands({{12.0f, 1.0f, 20000, true}});  // not bypassed: no text in the middle
    const dsp::ChannelCurve c0 = flat(6.0), c1 = flat(0.0), c2 = flat(-9.0), c3 = flat(-3.0);
    const std::vector<ChannelCurveData> curves = {{c0.curveFreq, c0.curveGain, true},
                                                  {c1.curveFreq, c1.curveGain, false},
                                                  {c2.curveFreq, c2.curveGain, true},
                                                  {c3.curveFreq, c3.curveGain, false}};
    eq->setCurves(curves, 1);
    const QImage image = shot();
    // Each line is 2 px wide on the rows y - 1 and y: the edited channel (1) in blue though it
    // is not marked visible, the visible channel 0 and 2 in their curve colours, channel 3 not.
    const int x = 300;
    EXPECT_EQ(image.pixel(x, 119), UIEqualizer::kCurrentCurveColor);
    EXPECT_EQ(image.pixel(x, 59), 0xff00ff00u);
    EXPECT_EQ(image.pixel(x, 209), 0xffffff00u);
    const QRgb background = image.pixel(x, 140);
    EXPECT_EQ(image.pixel(x, 149), background);  // -3 dB, channel 3: hidden
    EXPECT_EQ(image.pixel(x, 150), background);

    // A drag hands over a new curve of the edited channel and the others unchanged.
    const dsp::ChannelCurve dragged = flat(-6.0);
    std::vector<ChannelCurveData> next = curves;
    next[1] = {dragged.curveFreq, dragged.curveGain, false};
    eq->setCurves(next, 1);
    const QImage after = shot();
    EXPECT_EQ(after.pixel(x, 179), UIEqualizer::kCurrentCurveColor);
    EXPECT_NE(after.pixel(x, 119), UIEqualizer::kCurrentCurveColor);
    EXPECT_EQ(after.pixel(x, 59), 0xff00ff00u);
    // Another channel edited: channel 0 is drawn as the edited one, channel 1 is hidden.
    eq->setCurves(next, 0);
    const QImage switched = shot();
    EXPECT_EQ(switched.pixel(x, 59), UIEqualizer::kCurrentCurveColor);
    EXPECT_EQ(switched.pixel(x, 179), background);
    EXPECT_EQ(switched.pixel(x, 209), 0xffffff00u);
}

}  // namespace
}  // namespace norvane::ui
