// Costs of the audio core against its block period: a refill (one tone block or one stored
// block) must fit well inside 185.8 ms, and putting a wrapped store in order before saving
// moves the whole ring once.
#include <benchmark/benchmark.h>

#include <array>
#include <vector>

#include "audio/audio_options.h"
#include "audio/recording_store.h"
#include "audio/tone_synth.h"

namespace tonvara {
namespace {

void BM_ToneBlock(benchmark::State& state) {
    ToneOscillator oscillator;
    std::array<std::int16_t, kBlockSamples> block{};
    for (auto _ : state) {
        SynthesizeTone(oscillator, 293.665, block);
        benchmark::DoNotOptimize(block.data());
    }
}
BENCHMARK(BM_ToneBlock)->Unit(benchmark::kMicrosecond);

// Appending into a full ring in loop mode, then reading the block back for playback.
void BM_AppendAndReadBlock(benchmark::State& state) {
    const AudioOptions loopMode{.recRepeating = 1};
    RecordingStore store(loopMode);
    store.AllocateStore(166);
    std::vector<std::int16_t> block(kBlockSamples, 1);
    for (int b = 0; b < 166; ++b)
        store.AppendCaptureBlock(ConstStoreBlock(block.data(), block.size()));
    for (auto _ : state) {
        store.AppendCaptureBlock(ConstStoreBlock(block.data(), block.size()));
        store.RewindPlayback();
        store.ReadNextBlock(StoreBlock(block.data(), block.size()));
    }
}
BENCHMARK(BM_AppendAndReadBlock)->Unit(benchmark::kMicrosecond);

// One wrap, then ordering the whole ring: state.range(0) blocks (166 = 30 s, 1620 = 5 min).
void BM_LineariseWrappedStore(benchmark::State& state) {
    const AudioOptions loopMode{.recRepeating = 1};
    const int blocks = static_cast<int>(state.range(0));
    RecordingStore store(loopMode);
    store.AllocateStore(blocks);
    std::vector<std::int16_t> block(kBlockSamples, 1);
    for (int b = 0; b < blocks; ++b)
        store.AppendCaptureBlock(ConstStoreBlock(block.data(), block.size()));
    for (auto _ : state) {
        store.AppendCaptureBlock(ConstStoreBlock(block.data(), block.size()));
        benchmark::DoNotOptimize(store.LineariseStore());
    }
    state.SetBytesProcessed(state.iterations() * blocks *
                            static_cast<std::int64_t>(kStoreBlockBytes));
}
BENCHMARK(BM_LineariseWrappedStore)->Arg(166)->Arg(1620)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tonvara

BENCHMARK_MAIN();
