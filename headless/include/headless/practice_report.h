#pragma once
// The practice figures of a recording: the notes --notes finds in the file (notes/take_notes.h),
// its steady ones attributed to the degrees of a key, and one TSV line per degree and octave
// heard, low to high, under the header "degree\toctave\tcount\tseconds\tmean_cents\tsd_cents".
// A degree is written in jianpu, "#4" or "b7" for one outside the scale; the octave is the
// note's own (4 for D4), whatever its tonic's.

#include <iosfwd>
#include <optional>
#include <string>

#include "music/key.h"
#include "practice/practice_session.h"

namespace tonvara {

// The figures of a session as the table; the header alone when nothing steady was heard.
void WritePracticeReport(std::ostream& out, const PracticeSession& session);

// Analyses the file under "1 = key" and a4 (kLowestFreqOfA4..kHighestFreqOfA4) and
// prints the table on `out`; a file that cannot be read gets one line on `err`. Returns the
// process exit status (0 or 1).
// profile: as --profile names it (empty: equal temperament); the deviations are measured from
// each degree's reference in it. droneNote: the program's drone heard in the file, as for
// RunAnalyzeMode.
int RunReportMode(const std::string& path, MusicKey key, double a4, std::ostream& out,
                  std::ostream& err, const std::string& profile = {},
                  std::optional<int> droneNote = std::nullopt);
int RunReportMode(const std::string& path, MusicKey key, double a4, const std::string& profile = {},
                  std::optional<int> droneNote = std::nullopt);

}  // namespace tonvara
