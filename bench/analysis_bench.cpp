// Cost of one analysis pass and of its two heavy steps. The budget is one capture block
// (185.8 ms); the target for a whole pass is under 1 ms.

#include <benchmark/benchmark.h>

#include <array>
#include <memory>

#include "analysis/padded_transform.h"
#include "analysis/pitch_estimator.h"
#include "analysis/spectrum_analyzer.h"
#include "tests/support/test_signals.h"

namespace {

using namespace tonvara;

// A D4 with a strong second harmonic, as an erhu note might look.
test::Block Tone() {
    return test::HarmonicTone(293.66, {3000, 9000, 4000, 2000, 1000});
}

void WholePass(benchmark::State& state) {
    const test::Block tone = Tone();
    const CDoreme reference;
    SpectrumAnalyzer analyzer(reference);
    for (auto _ : state)
        analyzer.RunPass(tone);
}
BENCHMARK(WholePass)->Unit(benchmark::kMicrosecond);

void Transform(benchmark::State& state) {
    const test::Block tone = Tone();
    PaddedTransform transform;
    auto re = std::make_unique<std::array<double, kSpectrumBins>>();
    auto im = std::make_unique<std::array<double, kSpectrumBins>>();
    for (auto _ : state) {
        transform.Forward(tone, *re, *im);
        benchmark::DoNotOptimize(re->data());
    }
}
BENCHMARK(Transform)->Unit(benchmark::kMicrosecond);

void FineSearch(benchmark::State& state) {
    const test::Block tone = Tone();
    PitchEstimator estimator;
    for (auto _ : state)
        benchmark::DoNotOptimize(estimator.FineSearch(tone, 586.78));
}
BENCHMARK(FineSearch)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
