#pragma once
// The table the headless modes print, tab-separated: a header line, then one line per analysed
// block with its number from 0, its start in seconds, the fundamental in Hz, the reading's note
// index, that note's name (or the sentinel "#G0"/"#C8") and the deviation in cents; a block in
// which the analysis heard no note reads "0.000\t-1\t-\t0.000" in those last four.

#include <cstddef>
#include <iosfwd>

#include "analysis/pitch_reading.h"

namespace tonvara {

// "block\ttime\tf0_hz\tnote\tname\tcents"
void WriteTsvHeader(std::ostream& out);
// The line of block `block` (counted from 0) with its reading.
void WriteTsvLine(std::ostream& out, std::size_t block, const PitchReading& reading);

// The precision analysis's table: the same columns and two more at the end, the vibrato's
// rate and width ("\tvib_rate_hz\tvib_width_cents", 0 without vibrato); its lines may come
// at any hop, `startSample` being where the line's analysed window starts.
void WritePrecisionTsvHeader(std::ostream& out);
void WritePrecisionTsvLine(std::ostream& out, std::size_t line, std::size_t startSample,
                           const PitchReading& reading);

}  // namespace tonvara
