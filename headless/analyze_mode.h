#pragma once
// Headless analysis of a WAV or MP3 file: the file brought to the analysis format and analysed
// block by block (AnalyseBlocks), one TSV line per block on stdout. Needs no display and no sound
// server.

#include <iosfwd>
#include <string>

namespace tonvara {

// Prints "block\ttime\tf0_hz\tnote\tname\tcents" and one line per block to `out`; a file that
// cannot be read gets one line on `err`. Returns the process exit status (0 or 1).
// a4: reference frequency in Hz, kLowestFreqOfA4..kHighestFreqOfA4.
int RunAnalyzeMode(const std::string& path, double a4, std::ostream& out, std::ostream& err);
// The same on stdout and stderr.
int RunAnalyzeMode(const std::string& path, double a4);

}  // namespace tonvara
