// Cost of one composed paint of the scale graph (flat and 3D, on plain and on high-density
// screens, argument "ratio"; flat over the whole canvas and over the part a window shows) and of
// a scale-layer redraw. Painting runs at the analysis rate (about 43 paints a second in the
// precision analysis) and must stay well below 1 ms for the part a window shows. Run by hand:
// build-*/bench/graph_bench

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <cmath>
#include <vector>

#include "analysis/analysis_sizes.h"
#include "analysis/pitch_reading.h"
#include "music/note_table.h"
#include "ui/graph/graph_canvas.h"

namespace {

using namespace tonvara;

// A bowed D4 with a few harmonics over a low noise floor, and a trace of readings around it.
struct LiveInput {
    std::vector<double> spectrum = std::vector<double>(kSpectrumBins, 0.0);
    std::vector<double> history = std::vector<double>(kPitchHistoryLength, 0.0);

    LiveInput() {
        for (size_t k = 0; k < spectrum.size(); ++k) {
            spectrum[k] = 20.0 + 15.0 * std::sin(k * 0.37);
        }
        for (int h = 1; h <= 8; ++h) {
            const int bin = static_cast<int>(293.66 * h / 1.3458251953125);
            for (int d = -3; d <= 3; ++d) {
                spectrum[bin + d] += 6000.0 / h / (1 + d * d);
            }
        }
        for (size_t k = 0; k < history.size(); ++k) {
            history[k] = 293.66 * std::pow(2.0, (static_cast<int>(k % 7) - 3) * 8 / 1200.0);
        }
    }
};

ScaleLayerParams Params(bool threeD) {
    ScaleLayerParams params;
    params.threeD = threeD;
    params.innerCaption = "(Inner Open String)";
    params.outerCaption = "(Outer Open String)";
    return params;
}

// The part of the canvas the first run's window shows: 740 columns from the start scroll.
const QRect kFirstRunView(1160, 0, 740, 331);

void ComposedPaint(benchmark::State& state, bool threeD, QRect visible = {}) {
    GraphCanvas canvas(static_cast<qreal>(state.range(0)));
    const LiveInput input;
    const ScaleLayerParams params = Params(threeD);
    const NoteTable notes;
    bool dirty = true;
    canvas.Compose(params, notes, dirty, input.spectrum, input.history, 48, {}, visible);
    for (auto _ : state) {
        canvas.Compose(params, notes, dirty, input.spectrum, input.history, 48, {}, visible);
        benchmark::DoNotOptimize(canvas.Composite().constBits());
    }
}

void BM_ComposedPaintFlat(benchmark::State& state) {
    ComposedPaint(state, false);
}
void BM_ComposedPaintFlatInView(benchmark::State& state) {
    ComposedPaint(state, false, kFirstRunView);
}
void BM_ComposedPaint3D(benchmark::State& state) {
    ComposedPaint(state, true);
}

void BM_ScaleLayerRedraw(benchmark::State& state) {
    QImage surface(2701, 331, QImage::Format_RGB32);
    const ScaleLayerParams params = Params(false);
    HarmonicHitAreas hits;
    for (auto _ : state) {
        DrawScaleLayer(surface, params, hits);
        benchmark::DoNotOptimize(surface.constBits());
    }
}

BENCHMARK(BM_ComposedPaintFlat)->ArgName("ratio")->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ComposedPaintFlatInView)
    ->ArgName("ratio")
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ComposedPaint3D)->ArgName("ratio")->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScaleLayerRedraw)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // Fonts and painting need a GUI application; no display is used.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
