#pragma once
// The pitch the analysis worker reports after each pass.

#include <array>
#include <cstddef>

namespace tonvara {

inline constexpr std::size_t kPitchHistoryLength = 20;

struct PitchReading {
    // Fundamentals of the last 20 passes in Hz, oldest first; entry 19 is the current one.
    std::array<double, kPitchHistoryLength> history{};
    // Deviation of the current reading from its reference note, in cents (positive = sharp).
    double deviationCents = 0.0;
    // Note index nearest to the current fundamental (48 = A4); may lie outside 0..87.
    int noteIndex = 48;
    // False when there is nothing to show: no note is heard, or nothing at all (capture has lost
    // its sound server). The fundamental is then 0 and the deviation 0.
    bool hasPitch = true;

    double Current() const { return history.back(); }
};

}  // namespace tonvara
