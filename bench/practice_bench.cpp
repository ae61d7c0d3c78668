// Cost of the practice model on the UI thread: a pass heard by the session, steady notes ended
// and attributed to their degrees among them. The target is 0.05 ms per pass.

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "analysis/analysis_sizes.h"
#include "music/key.h"
#include "music/note_table.h"
#include "practice/practice_session.h"

namespace {

using namespace tonvara;

constexpr double kPassSeconds = static_cast<double>(kBlockSamples) / kSampleRate;

// A minute of passes as a player makes them: a scale up and down under 1 = D, each note held
// for ten passes with a wandering centre, a pass of silence between some of them.
std::vector<PitchReading> AMinuteOfPractice() {
    const int steps[] = {0, 2, 4, 5, 7, 9, 11, 12, 11, 9, 7, 5, 4, 2};
    std::vector<PitchReading> passes;
    for (int i = 0; passes.size() * kPassSeconds < 60.0; ++i) {
        PitchReading r;
        r.mode = AnalysisMode::Precision;
        const int note = 41 + steps[(i / 10) % 14];
        if (i % 30 == 29) {
            r.hasPitch = false;
        } else {
            r.history.back() = ShiftByCents(EqualTemperedFrequency(440.0, note), 6.0 * std::sin(i));
            r.vibratoWidthCents = 15.0;
        }
        passes.push_back(r);
    }
    return passes;
}

void SessionPass(benchmark::State& state) {
    const std::vector<PitchReading> passes = AMinuteOfPractice();
    for (auto _ : state) {
        PracticeSession session({.reference = {kDefaultFreqOfA4, kKeyD}});
        for (std::size_t i = 0; i < passes.size(); ++i)
            session.Hear(i * kPassSeconds, passes[i]);
        benchmark::DoNotOptimize(session.Degrees().size());
    }
    state.counters["per_pass"] = benchmark::Counter(
        static_cast<double>(passes.size()),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(SessionPass)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
