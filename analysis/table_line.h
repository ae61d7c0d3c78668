#pragma once
// One line of the headless analysis table, as --analyze and --listen print it.

#include <cstddef>
#include <string>

#include "analysis/pitch_reading.h"

namespace tonvara {

inline constexpr char kAnalysisTableHeader[] = "block\ttime\tf0_hz\tnote\tname\tcents\n";

// "block\ttime\tf0_hz\tnote\tname\tcents\n" for block number `block` (from 0, its start in
// seconds from its number): the fundamental in Hz, the reading's note index, its name (or the
// sentinel "#G0"/"#C8") and the deviation in cents; "0.000\t-1\t-\t0.000" for the last four
// when the reading heard no note.
std::string AnalysisTableLine(std::size_t block, const PitchReading& reading);

}  // namespace tonvara
