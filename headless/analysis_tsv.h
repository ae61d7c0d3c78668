#pragma once
// The table the headless modes print, tab-separated: a header line, then one line per analysed
// block with its number from 0, its start in seconds, the fundamental in Hz, the reading's note
// index, that note's name (or the sentinel "#G0"/"#C8") and the deviation in cents.

#include <cstddef>
#include <iosfwd>

#include "analysis/pitch_reading.h"

namespace tonvara {

// "block\ttime\tf0_hz\tnote\tname\tcents"
void WriteTsvHeader(std::ostream& out);
// The line of block `block` (counted from 0) with its reading.
void WriteTsvLine(std::ostream& out, std::size_t block, const PitchReading& reading);

}  // namespace tonvara
