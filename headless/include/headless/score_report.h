#pragma once
// A take scored against a score: one tab-separated line per note of the score's performance,
// in the order it is played, under the header "index\tbar\tdegree\toctave\tonset\tcents\tverdict",
// then one line per extra note. `index` counts the performed notes from 1, `bar` is the bar's
// number, `degree` the written degree ("5", "#4", "b7"), `octave` the note's own (4 for D4),
// `onset` the played note's start in seconds of the take ("-" when missed), `cents` its
// deviation from the note's reference under the intonation profile ("-" when missed), and
// `verdict` "ok" within kScoreCentsTolerance (10 cents) either way, "sharp" or "flat" beyond it,
// "missed" for a note not played (a wrong note played in its place included). An extra note's
// line has "-" for its index, the bar of the score note it follows (a wrong note's: of the note
// it was played for), the degree, octave and cents of the note it lies nearest, and the verdict
// "extra".

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "music/degree_reference.h"
#include "notes/take_notes.h"
#include "score/score_follower.h"

namespace tonvara {

// The table of a follower that has finished; `reference` gives A4 and the profile.
void WriteScoreReport(std::ostream& out, const ScoreFollower& follower,
                      const DegreeReference& reference);

// The notes of a take (notes/take_notes.h) as the follower hears them, of every kind: a quick
// passage's notes are short ones, and a note whose pitch wandered (a glide) was still played.
std::vector<HeardNote> HeardNotes(const TakeNotes& take);
// The same of a take's samples in memory, found under `reference`.
std::vector<HeardNote> HeardNotesOfTake(std::span<const std::int16_t> samples,
                                        const DegreeReference& reference);

// Reads the score and the take (WAV or MP3, piece by piece), follows the take through the score
// freely (any tempo) and prints the table on `out`; a score or take that cannot be read gets one
// line on `err`. Returns the process exit status (0 or 1). profile: as --profile names it;
// droneNote: the program's drone heard in the take, as --drone names it.
int RunScoreMode(const std::string& takePath, const std::string& scorePath, double a4,
                 const std::string& profile, std::optional<int> droneNote, std::ostream& out,
                 std::ostream& err);
int RunScoreMode(const std::string& takePath, const std::string& scorePath, double a4,
                 const std::string& profile, std::optional<int> droneNote);

}  // namespace tonvara
