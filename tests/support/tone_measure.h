#pragma once
// Measures the pitch of played samples: with the program's own block-by-block analysis, as the
// live tuner would hear them, and to a hundredth of a cent from the periods of a steady tone.

#include <algorithm>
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

namespace tonvara::test {

// The frequency in Hz of a steady tone (one rising zero crossing per period) in `samples` of
// one channel at `rate`: the median of its periods, each between two rising crossings placed by
// linear interpolation, so that a splice of a time stretch or a seam in a period or two does not
// move it.
inline double MedianPeriodHz(const std::vector<std::int16_t>& samples, int rate) {
    std::vector<double> crossings;
    for (std::size_t i = 1; i < samples.size(); ++i) {
        if (samples[i - 1] < 0 && samples[i] >= 0) {
            const double a = samples[i - 1];
            const double b = samples[i];
            crossings.push_back(static_cast<double>(i - 1) + a / (a - b));
        }
    }
    std::vector<double> periods;
    for (std::size_t i = 1; i < crossings.size(); ++i) {
        periods.push_back(crossings[i] - crossings[i - 1]);
    }
    if (periods.empty()) {
        return 0.0;
    }
    std::nth_element(periods.begin(), periods.begin() + periods.size() / 2, periods.end());
    return rate / periods[periods.size() / 2];
}

}  // namespace tonvara::test
