// The score view's share of opening a 300-bar score (laid out for the window's width; target
// 200 ms with the reading) and of each repaint as the play goes on (every note marked played,
// the window's visible part of the page painted, as a note ends).

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <string>

#include "score/jianpu_text.h"
#include "ui/pieces/score_layout.h"
#include "ui/pieces/score_paint.h"
#include "ui/pieces/score_view.h"

namespace {

using namespace tonvara;

constexpr int kBars = 300;
constexpr int kWidth = 860;  // the view's width in the window as it opens

std::string ThreeHundredBars() {
    const char* const bars[] = {"| 1 2 3 4 ", "| 5_6_ 5_3_ 2 - ", "| 3__4__5__6__ 5 1' 7 ",
                                "| 6, - 5, 0 "};
    std::string text = "title: bench\n1=D 4/4 ♩=96\n";
    for (int i = 0; i < kBars; ++i) {
        text += bars[i % 4];
        if (i % 4 == 3) {
            text += "|\n";
        }
    }
    return text;
}

void OpenAndLayOut(benchmark::State& state) {
    const std::string text = ThreeHundredBars();
    for (auto _ : state) {
        const Score score = *ParseJianpuText(text).score;
        benchmark::DoNotOptimize(LayOutScore(score, kWidth, kScoreDigitPixels));
    }
}
BENCHMARK(OpenAndLayOut)->Unit(benchmark::kMillisecond);

// A repaint of the window's part of the page with every note played and marked, as the view
// paints it (every bar's drawing clipped to what shows).
void PaintPlayedPage(benchmark::State& state) {
    const Score score = *ParseJianpuText(ThreeHundredBars()).score;
    const ScoreLayout layout = LayOutScore(score, kWidth, kScoreDigitPixels);
    ScoreMarks marks;
    for (const Bar& bar : score.bars) {
        marks.notes.emplace_back(bar.notes.size(),
                                 NoteMark{NoteMark::State::Played, 7.0, 0.03, false, 1});
        marks.bars.push_back({true, 7.0});
    }
    const qreal ratio = static_cast<qreal>(state.range(0));
    QImage image(QSize(kWidth, 460) * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    for (auto _ : state) {
        QPainter painter(&image);
        painter.setClipRect(QRect(0, 0, kWidth, 460));
        PaintScore(painter, layout, score, marks);
    }
}
BENCHMARK(PaintPlayedPage)->ArgName("ratio")->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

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
