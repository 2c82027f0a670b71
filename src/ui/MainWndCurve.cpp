// The response chart of the main window: the controller's curve scene handed to the chart
// control, its drags routed to the controller, and the scale printed beside and under it.
#include <QAbstractButton>
#include <QLabel>
#include <algorithm>
#include <array>

#include "ui/MainWnd.h"
#include "ui/toolkit/CSButtonUI.h"
#include "ui/toolkit/SkinText.h"
#include "ui/toolkit/UIEqualizer.h"

namespace norvane::ui {
namespace {

// The frequencies and gains the scale names; each sits on a line of the chart's grid.
constexpr std::array<int, 10> kScaleHz = {20, 50, 100, 200, 500, 1000, 2000, 5000, 10000, 20000};
constexpr std::array<int, 6> kScaleDb = {10, 5, 0, -5, -10, -15};

QString hzText(int hz) {
    return hz >= 1000 ? QStringLiteral("%1k").arg(hz / 1000) : QString::number(hz);
}

QString dbText(int db) {
    return db > 0 ? QStringLiteral("+%1").arg(db) : QString::number(db);
}

// Sends a drag of the chart to the controller with the values the chart now holds.
void curveDragged(CMainWnd& w, const Notification& n, CurveKind kind) {
    auto* chart = qobject_cast<UIEqualizer*>(n.sender.data());
    if (!chart) return;
    const int index = n.userIndex();
    // A band drag names its band; a corner drag needs none (the chart may never have had a
    // band selected, which leaves its user data empty).
    if (kind == CurveKind::Band && (index < 0 || index >= chart->bandCount())) return;
    const curve::EqualizerBand band = chart->band(index);
    w.manager().EqualizerCallback(
        index, kind, CurveEdit{band.freq, band.q, band.gain, chart->hpFreq(), chart->lpFreq()});
}

}  // namespace

std::vector<CMainWnd::Route> CMainWnd::curveRoutes() {
    using N = const Notification&;
    using W = CMainWnd&;
    return {
        {"equalizer_eq", "equalizer", Route::Name,
         [](W w, N n) { curveDragged(w, n, CurveKind::Band); }},
        {"equalizer_hp", "equalizer", Route::Name,
         [](W w, N n) { curveDragged(w, n, CurveKind::HighPass); }},
        {"equalizer_lp", "equalizer", Route::Name,
         [](W w, N n) { curveDragged(w, n, CurveKind::LowPass); }},
    };
}

void CMainWnd::showCurve(const CurveScene& scene) {
    for (int c = 0; c < kOutputChannels; ++c)
        if (auto* option = qobject_cast<QAbstractButton*>(control("ch_show_%d", c)))
            option->setChecked(scene.visible[static_cast<size_t>(c)]);
    auto* chart = findControl<UIEqualizer>(QStringLiteral("equalizer"));
    if (!chart) return;
    std::vector<curve::EqualizerBand> bands;
    bands.reserve(scene.bands.size());
    for (const CurveBand& b : scene.bands) bands.push_back({b.gain, b.q, b.freq, b.enable});
    std::array<ChannelCurveData, kOutputChannels> curves;
    for (size_t c = 0; c < curves.size(); ++c)
        curves[c] = {scene.curves[c].curveFreq, scene.curves[c].curveGain, scene.visible[c]};
    chart->setCurEqBands(bands, scene.selectedBand);
    chart->setCurEqHpLp(scene.hpFreq, scene.lpFreq);
    chart->setCurves(curves, scene.currentChannel);
}

void CMainWnd::showEqMode(bool parametric) {
    QWidget* button = control("btn_arg_eq");
    if (auto* sbutton = qobject_cast<CSButtonUI*>(button)) sbutton->Selected(parametric);
    setText(button, parametric ? QStringLiteral("${peq_mode}") : QStringLiteral("${geq_mode}"));
    if (auto* chart = findControl<UIEqualizer>(QStringLiteral("equalizer")))
        chart->setDragAllDirection(parametric);
}

void CMainWnd::createCurveScale() {
    QWidget* chart = control("equalizer");
    if (!chart || !chart->parentWidget()) return;
    auto add = [&](const QString& name, const QString& text) {
        auto* label = new QLabel(text, chart->parentWidget());
        label->setObjectName(name);
        label->setProperty("skinrole", QStringLiteral("axis"));
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
    };
    for (int hz : kScaleHz) add(QStringLiteral("curve_scale_hz_%1").arg(hz), hzText(hz));
    for (int db : kScaleDb) add(QStringLiteral("curve_scale_db_%1").arg(db), dbText(db));
}

void CMainWnd::layoutCurveScale() {
    QWidget* chart = control("equalizer");
    if (!chart) return;
    const QRect r = chart->geometry();
    const curve::Axes axes({r.left(), r.top(), r.left() + r.width(), r.top() + r.height()});
    for (int hz : kScaleHz) {
        auto* label = findControl<QLabel>(QStringLiteral("curve_scale_hz_%1").arg(hz));
        if (!label) continue;
        label->adjustSize();
        const int w = label->width();
        // Centred under its line, held within the chart's width.
        const int x = std::clamp(axes.xOf(hz) - w / 2, r.left(), r.left() + r.width() - w);
        label->move(x, r.bottom() + 2);
    }
    for (int db : kScaleDb) {
        auto* label = findControl<QLabel>(QStringLiteral("curve_scale_db_%1").arg(db));
        if (!label) continue;
        label->adjustSize();
        const int y = std::clamp(axes.yOf(db) - label->height() / 2, r.top() - 2,
                                 r.top() + r.height() - label->height() + 2);
        label->move(r.left() - label->width() - 4, y);
    }
}

}  // namespace norvane::ui
