// Painting the equalizer's response chart (UIEqualizer), as the main window does on every
// edit and drag: six channels' curves from the real curve math, 31 bands with one selected,
// dragging in all directions (Q handles shown) and both crossover handles, into a QImage, at
// the main window's 1230 x 650 (100 %) and at 200 % (2460 x 1300). The program's own skin
// package gives the style sheet and fonts.
//
//   bench_curve_paint --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
//   bench_curve_paint --png=DIR     also writes the painted frames to DIR/curve_<percent>.png
//
// BM_PaintChart repaints unchanged curves (hover, a band's label); BM_PaintDragFrame hands the
// control a new curve of the edited channel before each paint (a drag: the controller
// recomputes it at every step); BM_PaintAllNewCurves new curves of every channel.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <array>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "band_freqs.h"
#include "dsp/ChannelCurve.h"
#include "ui/toolkit/Skin.h"
#include "ui/toolkit/SkinData.h"
#include "ui/toolkit/SkinWindow.h"
#include "ui/toolkit/UIEqualizer.h"

namespace {

using norvane::dsp::ChannelCurve;
using norvane::dsp::ChannelCurveInput;
using norvane::ui::EqualizerBand;
using norvane::ui::UIEqualizer;

using bench::kBandFreqs;

norvane::ui::Skin theSkin;

// Six outputs as a car is tuned: fronts, rears, a centre and a subwoofer, each with a few
// bands and its crossovers.
std::vector<ChannelCurve> sixChannels(int shift) {
    struct Output {
        int hp, lp, hpType, lpType, slope;
        double gain;
    };
    const std::array<Output, 6> outputs = {{{80, 20000, 1, 1, 2, 3.0},
                                            {80, 20000, 2, 1, 4, -4.0},
                                            {120, 18000, 3, 1, 3, 2.5},
                                            {120, 18000, 1, 2, 2, -2.0},
                                            {200, 12000, 2, 2, 4, 5.0},
                                            {20, 80, 1, 2, 8, 6.0}}};
    std::vector<ChannelCurve> curves(outputs.size());
    for (size_t i = 0; i < outputs.size(); ++i) {
        const Output& o = outputs[i];
        ChannelCurveInput in;
        in.eqSize = 5;
        for (int j = 0; j < in.eqSize; ++j) {
            auto& b = in.bands[static_cast<size_t>(j)];
            b.freq = kBandFreqs[static_cast<size_t>(4 + 6 * j)];
            b.eqGain = (j % 2 == 0 ? o.gain : -o.gain) + 0.1 * shift;
            b.eqFactor = 0.7 + 0.5 * j;
        }
        in.hp = {o.hp, o.hpType, o.slope, 0};
        in.lp = {o.lp, o.lpType, o.slope, 0};
        norvane::dsp::ComputeChannelCurve(in, curves[i]);
    }
    return curves;
}

std::vector<EqualizerBand> bands() {
    std::vector<EqualizerBand> out;
    for (int j = 0; j < static_cast<int>(kBandFreqs.size()); ++j)
        out.push_back({static_cast<float>(j % 7 - 3) * 1.5f, 0.5f + 0.28f * static_cast<float>(j),
                       kBandFreqs[static_cast<size_t>(j)], true});
    return out;
}

void setCurves(UIEqualizer& eq, const std::vector<ChannelCurve>& curves) {
    std::vector<norvane::ui::ChannelCurveData> data;
    for (const ChannelCurve& c : curves) data.push_back({c.curveFreq, c.curveGain, true});
    eq.setCurves(data, 0);
}

// The chart in a window of the display scale, with every curve, band and handle set.
struct Chart {
    explicit Chart(int dpi) : window(theSkin) {
        window.setDisplayScale(dpi);
        eq = new UIEqualizer(&window);
        eq->setProperty(
            "curvecolor",
            QStringLiteral("#FF3DDC84 #FFF6CE1D #FFE8553F #FFB06CF2 #FF3CC8E6 #FFFF9F40"));
        eq->setGeometry(0, 0, 1230 * dpi / 96, 650 * dpi / 96);
        eq->ensurePolished();
        eq->setDragAllDirection(true);
        const std::vector<EqualizerBand> b = bands();
        eq->setCurEqBands(b, 12);
        eq->setCurEqHpLp(80, 20000);
        setCurves(*eq, sixChannels(0));
        // The format of an opaque window's backing store.
        image = QImage(eq->size(), QImage::Format_RGB32);
    }
    void paint() { eq->render(&image); }

    norvane::ui::SkinWindow window;
    UIEqualizer* eq = nullptr;
    QImage image;
};

void BM_PaintChart(benchmark::State& state) {
    Chart chart(static_cast<int>(state.range(0)));
    chart.paint();
    for (auto _ : state) {
        chart.paint();
        benchmark::DoNotOptimize(chart.image.constBits());
    }
}
BENCHMARK(BM_PaintChart)->Arg(96)->Arg(192)->ArgName("dpi")->Unit(benchmark::kMillisecond);

// Paints frames that take turns with the two sets of curves.
void paintTakingTurns(benchmark::State& state,
                      const std::array<std::vector<ChannelCurve>, 2>& curves) {
    Chart chart(static_cast<int>(state.range(0)));
    size_t frame = 0;
    for (auto _ : state) {
        setCurves(*chart.eq, curves[++frame % 2]);
        chart.paint();
        benchmark::DoNotOptimize(chart.image.constBits());
    }
}

// A drag: the edited channel's curve is new at every frame, the others are handed over again
// unchanged, as the controller does.
void BM_PaintDragFrame(benchmark::State& state) {
    std::array<std::vector<ChannelCurve>, 2> curves = {sixChannels(0), sixChannels(0)};
    curves[1][0] = sixChannels(1)[0];
    paintTakingTurns(state, curves);
}
BENCHMARK(BM_PaintDragFrame)->Arg(96)->Arg(192)->ArgName("dpi")->Unit(benchmark::kMillisecond);

// Every curve new (the edited output switched, a scene loaded, the read-back done).
void BM_PaintAllNewCurves(benchmark::State& state) {
    paintTakingTurns(state, {sixChannels(0), sixChannels(1)});
}
BENCHMARK(BM_PaintAllNewCurves)->Arg(96)->Arg(192)->ArgName("dpi")->Unit(benchmark::kMillisecond);

bool writeFrames(const char* dir) {
    for (int dpi : {96, 192}) {
        Chart chart(dpi);
        chart.paint();
        const QString path =
            QStringLiteral("%1/curve_%2.png").arg(QString::fromLocal8Bit(dir)).arg(dpi * 100 / 96);
        if (!chart.image.save(path)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    const char* pngDir = nullptr;
    std::vector<char*> args;
    for (int i = 0; i < argc; ++i) {
        if (std::strncmp(argv[i], "--png=", 6) == 0)
            pngDir = argv[i] + 6;
        else
            args.push_back(argv[i]);
    }
    int count = static_cast<int>(args.size());
    QApplication app(count, args.data());
    if (!theSkin.load(norvane::ui::kSkinArchiveData, norvane::ui::kSkinArchiveSize,
                      norvane::ui::kSkinPassword)) {
        std::fprintf(stderr, "the skin package cannot be read\n");
        return 1;
    }
    if (pngDir && !writeFrames(pngDir)) return 1;
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
