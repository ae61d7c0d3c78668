#pragma once
// The headless analysis table: the live intake-to-estimator pipeline run over consecutive
// non-overlapping blocks of 8192 samples, the noise floor learning across blocks as it does
// live. Plain C++; any thread; uses its own analyser, not the program-wide one.

#include <cstdint>
#include <iosfwd>
#include <span>

#include "analysis/analysis_mode.h"

namespace tonvara {

// Writes the header "block\ttime\tf0_hz\tnote\tname\tcents" and one line per whole block:
// block number from 0, its start in seconds, the fundamental in Hz, the reading's note index,
// its name (or the sentinel "#G0"/"#C8") and the deviation in cents; a block in which the
// precision analysis heard no note reads "0.000\t-1\t-\t0.000" there. A trailing partial block is
// not analysed, as capture never delivers one. Samples: 16-bit, mono, 44100 Hz.
void WriteAnalysisTable(std::span<const std::int16_t> samples, std::ostream& out,
                        AnalysisMode mode = AnalysisMode::Classic);

}  // namespace tonvara
