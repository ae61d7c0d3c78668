#pragma once
// The windows of a sound read piece by piece: one of 8192 samples starting every `hop`
// samples, each analysed as soon as its last sample has been read, so a sound of any length
// and any hop is analysed in the memory of one window and one piece. Plain C++; the calling
// thread.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>

#include "analysis/block_analysis.h"
#include "analysis/pitch_reading.h"

namespace tonvara {

// Fills its span with the sound's next samples (16-bit mono at 44100 Hz) and returns how many
// it gave; fewer than asked only at the end of the sound.
using PullSamples = std::function<std::size_t(std::span<std::int16_t>)>;
// Told of each window in order: its number from 0, its first sample and its reading.
using HopListener =
    std::function<void(std::size_t line, std::uint64_t firstSample, const PitchReading& reading)>;

// Analyses every whole window starting at 0, hop, 2 hop, ... (hop 1 or more); returns how many
// there were.
std::size_t AnalyseEveryHop(const PullSamples& pull, std::size_t hop, BlockAnalysis& analysis,
                            const HopListener& each);

}  // namespace tonvara
