#pragma once
// The notes of a whole recording: its sound analysed the precision way, a window of 8192 samples
// every kTakeHop samples, and heard by a note tracker from the first window to the last. What
// --notes, --report and the take review see of a file or of the loop recording.
//
// The analysis runs on several threads: the take is cut into stretches of kTakeStretchSeconds,
// each analysed with the kTakeLeadSeconds of sound before it first (so its analysis has learnt
// the background and the note going on), and the readings are put back in order. The cuts do
// not depend on the machine, so a take reads the same everywhere. A take in memory is analysed
// on every core; a sound read piece by piece is held eight stretches at a time at most, however
// long it is.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "notes/note_tracker.h"

namespace tonvara {

inline constexpr std::size_t kTakeHop = 2048;
inline constexpr double kTakeStretchSeconds = 20.0;
inline constexpr double kTakeLeadSeconds = 3.0;

// Fills its span with the sound's next samples (16-bit mono at 44100 Hz) and returns how many
// it gave; fewer than asked only at the end of the sound.
using PullTakeSamples = std::function<std::size_t(std::span<std::int16_t>)>;
// Told of each window in order: where it starts in the sound, in samples, and its reading.
using TakeReadingListener = std::function<void(std::uint64_t firstSample, const PitchReading&)>;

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

// The precision readings of the take under the reference `freqOfA4`, one per window starting
// every kTakeHop samples, handed on in order; returns how many windows there were. droneHz:
// the fundamental of the program's drone sounding in the take, taken out as live; 0 for none.
// `afterStretches`, when given, is called after each batch of stretches has been handed on; its
// false ends the analysis there.
std::size_t AnalyseTake(const PullTakeSamples& pull, double freqOfA4,
                        const TakeReadingListener& each, double droneHz = 0.0,
                        const std::function<bool()>& afterStretches = {});
// The same of samples in memory, kept.
std::vector<PitchReading> AnalyseTake(std::span<const std::int16_t> samples, double freqOfA4,
                                      double droneHz = 0.0);

// Told now and then while a take is analysed, on the analysing thread, with the tracker as far
// as it has heard (up to `heardSeconds` of the sound); false stops the analysis there.
using TakeProgress = std::function<bool(const NoteTracker& tracker, double heardSeconds)>;

// The notes of the take under `setup` (its contour kept whatever keepContour says).
TakeNotes FindTakeNotes(const PullTakeSamples& pull, const NoteSetup& setup, double droneHz = 0.0,
                        const TakeProgress& progress = {});
TakeNotes FindTakeNotes(std::span<const std::int16_t> samples, const NoteSetup& setup,
                        double droneHz = 0.0, const TakeProgress& progress = {});

}  // namespace tonvara
