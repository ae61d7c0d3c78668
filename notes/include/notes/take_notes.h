#pragma once
// The notes of a whole recording: its sound analysed the precision way, a window of 8192 samples
// every kTakeHop samples, and heard by a note tracker from the first window to the last. What
// --notes, --report and the take review see of a file or of the loop recording.
//
// The analysis runs on several threads: the take is cut into stretches of kTakeStretchSeconds,
// each analysed with the kTakeLeadSeconds of sound before it first (so its analysis has learnt
// the background and the note going on), and the readings are put back in order. The cuts do
// not depend on the machine, so a take reads the same everywhere.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "notes/note_tracker.h"

namespace tonvara {

inline constexpr std::size_t kTakeHop = 2048;
inline constexpr double kTakeStretchSeconds = 20.0;
inline constexpr double kTakeLeadSeconds = 3.0;

struct TakeNotes {
    DegreeReference reference;  // what the notes were measured under
    std::vector<PlayedNote> notes;
    // The pitch moment by moment (Hz, 0 where none), point i at contourFirst + i contour steps.
    std::vector<float> contourHz;
    std::int64_t contourFirst = 0;
    double seconds = 0.0;  // the take's length
    // The readings a steady note was measured by, per note (empty for the others): what the
    // practice figures of the take add up.
    std::vector<std::vector<double>> measuredHz;
};

// The precision readings of the take (16-bit mono at 44100 Hz), one per window starting every
// kTakeHop samples, under the reference `freqOfA4`.
std::vector<PitchReading> AnalyseTake(std::span<const std::int16_t> samples, double freqOfA4);

// The notes of the take under `setup` (its contour kept whatever keepContour says).
TakeNotes FindTakeNotes(std::span<const std::int16_t> samples, const NoteSetup& setup);

}  // namespace tonvara
