#pragma once
// Measures the pitch of played samples with the program's own block-by-block analysis, as the
// live tuner would hear them.

#include <cstdint>
#include <vector>

#include "analysis/block_analysis.h"

namespace tonvara::test {

// Fundamental in Hz of each whole 8192-sample block of samples, at A4 = 440 Hz.
inline std::vector<double> BlockFundamentals(const std::vector<std::int16_t>& samples) {
    std::vector<double> fundamentals;
    for (const PitchReading& reading : AnalyseBlocks(samples))
        fundamentals.push_back(reading.Current());
    return fundamentals;
}

}  // namespace tonvara::test
