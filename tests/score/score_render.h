#pragma once
// A score's performance rendered with fluidsynth as a bowed string would play it: each note
// bowed anew (a short gap before the next), its own detune as a pitch bend, notes left out
// or added where a test wants a missed or an extra note. Consecutive notes sound on two MIDI
// channels in turn, so a note's bend never reaches the tail of the one before.

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "score/performance.h"

namespace tonvara::test {

// A note the score does not have, played after performed note `after` (-1: before the first),
// in the second half of that note's time.
struct AddedNote {
    int after = 0;
    int note = 0;  // note index
};

struct ScoreTake {
    std::vector<std::int16_t> samples;  // 44100 Hz mono, `leadSeconds` of silence first
    double leadSeconds = 0.0;
};

// General MIDI program 40 (violin) unless another is given; nothing when fluidsynth or its
// sound font is missing or fails.
std::optional<ScoreTake> RenderScoreTake(const Performance& performance,
                                         const std::vector<double>& detuneCents,
                                         const std::set<int>& dropped,
                                         const std::vector<AddedNote>& added,
                                         const std::string& workDir, int program = 40,
                                         double leadSeconds = 0.5);

}  // namespace tonvara::test
