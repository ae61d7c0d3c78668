// Cost of one analysis pass in each mode (the pass alone, and the worker's step around it), of
// its heavy steps, of publishing a pass to two listeners, and of the headless analysis table.
// The budget is one capture block (185.8 ms); the targets are 0.2 ms for a classic pass and
// 0.25 ms for a precision pass, and the table at 500 times real time or more.

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <numbers>
#include <sstream>
#include <vector>

#include "analysis/block_analysis.h"
#include "analysis/block_transform.h"
#include "analysis/frame_track.h"
#include "analysis/pass_bus.h"
#include "analysis/pitch_estimator.h"
#include "analysis/spectrum_analyzer.h"
#include "analysis/window_analysis.h"
#include "headless/analysis_tsv.h"

namespace {

using namespace tonvara;

// A D4 with a strong second harmonic, as an erhu note might look, with a 6 Hz vibrato of
// +-30 cents so that the precision analysis takes its longest way.
std::vector<double> Tone(double seconds) {
    std::vector<double> samples(static_cast<std::size_t>(seconds * kSampleRate));
    const double amplitudes[] = {3000, 9000, 4000, 2000, 1000};
    double cycles = 0.0;
    for (std::size_t j = 0; j < samples.size(); ++j) {
        const double t = static_cast<double>(j) / kSampleRate;
        double v = 0.0;
        for (int h = 1; h <= 5; ++h)
            v += amplitudes[h - 1] * std::sin(2.0 * std::numbers::pi * h * cycles);
        samples[j] = std::round(v);
        cycles += 293.66 * std::exp2(30.0 * std::sin(2.0 * std::numbers::pi * 6.0 * t) / 1200.0) /
                  kSampleRate;
    }
    return samples;
}

std::span<const double, kBlockSamples> FirstBlock(const std::vector<double>& samples) {
    return std::span<const double, kBlockSamples>(samples.data(), kBlockSamples);
}

// droneHz: the drone the analysis is told of (0: none).
void Pass(benchmark::State& state, AnalysisMode mode, double droneHz) {
    const auto tone = Tone(0.2);
    const NoteTable notes;
    WindowAnalysis analysis(mode);
    std::uint64_t firstSample = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(analysis.Analyse(FirstBlock(tone), firstSample, notes, droneHz));
        firstSample += kBlockSamples;
    }
}
BENCHMARK_CAPTURE(Pass, Classic, AnalysisMode::Classic, 0.0)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Pass, Precision, AnalysisMode::Precision, 0.0)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Pass, PrecisionOverADrone, AnalysisMode::Precision, 220.0)
    ->Unit(benchmark::kMicrosecond);

// The worker's step on the calling thread: the block handed over by intake, the pass, and its
// publication on the bus (with no listener).
void WorkerPass(benchmark::State& state, AnalysisMode mode) {
    const auto tone = Tone(0.2);
    const PitchReference reference;
    SpectrumAnalyzer analyzer(reference);
    analyzer.SetAnalysisMode(mode);
    std::uint64_t firstSample = 0;
    for (auto _ : state) {
        analyzer.Handoff().Publish(FirstBlock(tone), firstSample);
        benchmark::DoNotOptimize(analyzer.RunPendingPass());
        firstSample += kBlockSamples;
    }
}
BENCHMARK_CAPTURE(WorkerPass, Classic, AnalysisMode::Classic)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(WorkerPass, Precision, AnalysisMode::Precision)->Unit(benchmark::kMicrosecond);

// One pass published and delivered to two listeners, as the UI loop would run the delivery.
void PublishAndDeliver(benchmark::State& state) {
    std::vector<std::function<void()>> posted;
    posted.reserve(1);
    PassBus bus([&posted](std::function<void()> task) { posted.push_back(std::move(task)); });
    std::uint64_t graph = 0, panel = 0;
    const PassSubscription first = bus.Subscribe(
        [&graph](const AnalysisPass& pass) { graph = pass.spectrum[100] + pass.number; });
    const PassSubscription second =
        bus.Subscribe([&panel](const AnalysisPass& pass) { panel = pass.number; });
    const auto spectrum = std::make_unique<std::array<double, kSpectrumBins>>();
    const PitchReading reading;
    for (auto _ : state) {
        bus.Publish(0, *spectrum, reading);
        for (auto& task : posted)
            task();
        posted.clear();
    }
    benchmark::DoNotOptimize(graph + panel);
}
BENCHMARK(PublishAndDeliver)->Unit(benchmark::kMicrosecond);

void Transform(benchmark::State& state) {
    const auto tone = Tone(0.2);
    BlockTransform transform;
    for (auto _ : state)
        benchmark::DoNotOptimize(transform.Forward(FirstBlock(tone)).data());
}
BENCHMARK(Transform)->Unit(benchmark::kMicrosecond);

void FineSearch(benchmark::State& state) {
    const auto tone = Tone(0.2);
    PitchEstimator estimator;
    for (auto _ : state)
        benchmark::DoNotOptimize(estimator.FineSearch(FirstBlock(tone), 586.78));
}
BENCHMARK(FineSearch)->Unit(benchmark::kMicrosecond);

void FrameTrackFollow(benchmark::State& state) {
    const auto tone = Tone(0.2);
    FrameTrack track;
    for (auto _ : state)
        benchmark::DoNotOptimize(track.Follow(FirstBlock(tone), 293.66));
}
BENCHMARK(FrameTrackFollow)->Unit(benchmark::kMicrosecond);

// The headless table over 20 s of playing, as --analyze makes it once the file is read;
// "x_real_time" is seconds of sound per second.
void AnalysisTable(benchmark::State& state, AnalysisMode mode) {
    constexpr double kSeconds = 20.0;
    const auto tone = Tone(kSeconds);
    const std::vector<std::int16_t> samples(tone.begin(), tone.end());
    for (auto _ : state) {
        std::ostringstream out;
        const std::vector<PitchReading> readings = AnalyseBlocks(samples, {.mode = mode});
        WriteTsvHeader(out);
        for (std::size_t block = 0; block < readings.size(); ++block)
            WriteTsvLine(out, block, readings[block]);
        benchmark::DoNotOptimize(out.str().data());
    }
    state.counters["x_real_time"] =
        benchmark::Counter(kSeconds, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK_CAPTURE(AnalysisTable, Classic, AnalysisMode::Classic)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(AnalysisTable, Precision, AnalysisMode::Precision)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
