/*
 * Runs 16-bit samples through one WindowAnalysis, a window at a time, and collects a reading from
 * each. Successive calls on one object share the pass, the conversion buffer and the running
 * sample count, so they must come in stream order and not overlap.
 */
#include "analysis/block_analysis.h"

#include <algorithm>

namespace tonvara {

BlockAnalysis::BlockAnalysis(const AnalysisOptions& options)
    : notes_(options.freqOfA4),
      droneHz_(options.droneHz),
      pass_(std::make_unique<WindowAnalysis>(options.mode)),
      window_(std::make_unique<std::array<double, kBlockSamples>>()) {}

std::vector<PitchReading> BlockAnalysis::AnalyseBlocks(std::span<const std::int16_t> samples) {
    return AnalyseHops(samples, kBlockSamples);
}

std::vector<PitchReading> BlockAnalysis::AnalyseHops(std::span<const std::int16_t> samples,
                                                     std::size_t hop) {
    std::vector<PitchReading> readings;
    // A hop of 0 would never advance the loop.
    hop = std::max<std::size_t>(hop, 1);
    // The unsigned subtraction would wrap on shorter input. With 20000 samples and a hop of 4096
    // it gives 11808 / 4096 + 1 = 3 windows, at 0, 4096 and 8192.
    if (samples.size() >= kBlockSamples)
        readings.reserve((samples.size() - kBlockSamples) / hop + 1);
    for (std::size_t at = 0; at + kBlockSamples <= samples.size(); at += hop) {
        readings.push_back(
            AnalyseWindow(samples.subspan(at).first<kBlockSamples>(), consumed_ + at));
    }
    // Counts the tail too, though no window spans two calls.
    consumed_ += samples.size();
    return readings;
}

PitchReading BlockAnalysis::AnalyseWindow(std::span<const std::int16_t, kBlockSamples> window,
                                          std::uint64_t position) {
    // The exact conversion of intake: each double holds the sample's integer value.
    std::copy(window.begin(), window.end(), window_->begin());
    return pass_->Analyse(*window_, position, notes_, droneHz_).reading;
}

std::vector<PitchReading> AnalyseBlocks(std::span<const std::int16_t> samples,
                                        const AnalysisOptions& options) {
    return BlockAnalysis(options).AnalyseBlocks(samples);
}

}  // namespace tonvara
