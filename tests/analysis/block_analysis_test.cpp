#include "analysis/block_analysis.h"
#include "tests/support/test_signals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <span>
#include <vector>

namespace tonvara {
namespace {

// `blocks` whole blocks of the tone, then `extra` samples of it.
std::vector<std::int16_t> Tone(double hz, std::size_t blocks, std::size_t extra = 0) {
    return test::SineSamples(hz, blocks * kBlockSamples + extra, 10000);
}

TEST(BlockAnalysis, OneReadingPerWholeBlockAtTheGivenReference) {
    const std::vector<std::int16_t> samples = Tone(442.0, 3, 8191);
    for (double a4 : {440.0, 442.0}) {
        const auto readings = AnalyseBlocks(samples, {.freqOfA4 = a4});
        ASSERT_EQ(readings.size(), 3u) << a4;  // the trailing part of a block is left out
        EXPECT_EQ(readings[2].noteIndex, 48);
        EXPECT_NEAR(readings[2].deviationCents, CentsBetween(442.0, a4), 0.5) << a4;
    }
    EXPECT_TRUE(AnalyseBlocks(std::span(samples).first(kBlockSamples - 1)).empty());
}

TEST(BlockAnalysis, LaterCallsGoOnFromTheFloorAndHistoryTheEarlierOnesLeft) {
    // A quiet hum, below the level at which bins stop learning, moves the noise floor every
    // block; the same blocks in one call or in three read the same only if the floor and the
    // history carry over.
    std::vector<std::int16_t> samples = Tone(200.0, 6);
    for (std::int16_t& s : samples)
        s = static_cast<std::int16_t>(s / 40);
    const auto whole = AnalyseBlocks(samples);
    BlockAnalysis pieces;
    std::vector<PitchReading> split;
    for (std::size_t at = 0; at < samples.size(); at += 2 * kBlockSamples) {
        for (const PitchReading& r :
             pieces.AnalyseBlocks(std::span(samples).subspan(at, 2 * kBlockSamples)))
            split.push_back(r);
    }
    ASSERT_EQ(split.size(), whole.size());
    for (std::size_t b = 0; b < whole.size(); ++b) {
        EXPECT_EQ(split[b].history, whole[b].history) << "block " << b;
        EXPECT_EQ(split[b].deviationCents, whole[b].deviationCents) << "block " << b;
    }
}

}  // namespace
}  // namespace tonvara
