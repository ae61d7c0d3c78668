// The practice playback's cost on the playback thread: one 50 ms chunk of 44100 Hz 16-bit
// stereo given at a tempo and transposition. The counter "x_realtime" is how many seconds of
// sound one core gives per second; the share of a core the playback thread spends is its
// inverse (the target at half tempo: at most 0.10, that is x_realtime at least 10).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "player/pcm_clip.h"
#include "player/playback_render.h"

namespace tonvara {
namespace {

constexpr std::uint32_t kRate = 44100;
constexpr std::size_t kChunkFrames = kRate / 20;

// A minute of a bowed-like tone with its partials, stereo 16-bit.
PcmClip MinuteOfTone() {
    PcmClip clip;
    clip.format = {1, 2, kRate, kRate * 4, 4, 16, 0};
    const std::size_t frames = std::size_t{kRate} * 60;
    clip.data.resize(frames * 4);
    for (std::size_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / kRate;
        double v = 0.0;
        for (int h = 1; h <= 6; ++h) {
            v += 6000.0 / h * std::sin(2 * M_PI * h * 293.665 * t);
        }
        const auto s = static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(v)));
        for (int c = 0; c < 2; ++c) {
            clip.data[i * 4 + c * 2] = static_cast<std::uint8_t>(s);
            clip.data[i * 4 + c * 2 + 1] = static_cast<std::uint8_t>(s >> 8);
        }
    }
    return clip;
}

void BM_PracticeChunk(benchmark::State& state) {
    static const PcmClip clip = MinuteOfTone();
    PlaybackRender render(clip);
    const TempoSetting setting{static_cast<int>(state.range(0)), static_cast<int>(state.range(1))};
    render.Start(0, setting);
    std::vector<std::uint8_t> chunk(kChunkFrames * 4);
    for (auto _ : state) {
        if (render.Render(chunk) < kChunkFrames) {
            state.PauseTiming();
            render.Start(0, setting);
            state.ResumeTiming();
        }
        benchmark::DoNotOptimize(chunk.data());
    }
    const double chunkSeconds = static_cast<double>(kChunkFrames) / kRate;
    state.counters["x_realtime"] =
        benchmark::Counter(chunkSeconds, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_PracticeChunk)
    ->Args({100, 0})
    ->Args({50, 0})
    ->Args({75, 0})
    ->Args({150, 0})
    ->Args({50, 6})
    ->Args({100, -6})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tonvara

BENCHMARK_MAIN();
