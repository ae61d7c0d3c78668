// Cost of one analysis pass and of its two heavy steps. The budget is one capture block
// (185.8 ms); the target for a whole pass is 0.2 ms.

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <memory>

#include "analysis/block_transform.h"
#include "analysis/pitch_estimator.h"
#include "analysis/spectrum_analyzer.h"

namespace {

using namespace tonvara;

// A D4 with a strong second harmonic, as an erhu note might look.
std::unique_ptr<std::array<double, kBlockSamples>> Tone() {
    auto block = std::make_unique<std::array<double, kBlockSamples>>();
    const double twoPi = 8.0 * std::atan(1.0);
    const double amplitudes[] = {3000, 9000, 4000, 2000, 1000};
    for (std::size_t j = 0; j < kBlockSamples; ++j) {
        double v = 0.0;
        for (int h = 1; h <= 5; ++h)
            v += amplitudes[h - 1] * std::sin(twoPi * h * 293.66 * j / 44100);
        (*block)[j] = std::round(v);
    }
    return block;
}

void WholePass(benchmark::State& state) {
    const auto tone = Tone();
    SpectrumAnalyzer analyzer;
    for (auto _ : state)
        analyzer.RunPass(*tone);
}
BENCHMARK(WholePass)->Unit(benchmark::kMicrosecond);

void Transform(benchmark::State& state) {
    const auto tone = Tone();
    BlockTransform transform;
    for (auto _ : state)
        benchmark::DoNotOptimize(transform.Forward(*tone).data());
}
BENCHMARK(Transform)->Unit(benchmark::kMicrosecond);

void FineSearch(benchmark::State& state) {
    const auto tone = Tone();
    PitchEstimator estimator;
    for (auto _ : state)
        benchmark::DoNotOptimize(estimator.FineSearch(*tone, 586.78));
}
BENCHMARK(FineSearch)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
