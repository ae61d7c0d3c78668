#pragma once
// Picks the steady notes out of a stream of pitch readings. A note is a run of voiced readings
// whose pitch stays within kSteadyToleranceCents of the run's mean; it counts once it has been
// held for kMinHeldSeconds without drifting faster than kMaxDriftCentsPerSecond (a glide
// drifts, a held note does not). Its first and last kEdgeGuardSeconds, where a window may
// still hear the attack or the next note, are left out of its pitch unless nothing else is
// left. The reading of a note with vibrato is its centre, so vibrato keeps a note steady.

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

namespace tonvara {

inline constexpr double kMinHeldSeconds = 0.3;
inline constexpr double kSteadyToleranceCents = 20.0;
inline constexpr double kMaxDriftCentsPerSecond = 30.0;
inline constexpr double kEdgeGuardSeconds = 0.1;
// A longer pause between readings (passes lost, a stopped capture) ends the note.
inline constexpr double kMaxGapSeconds = 0.5;

struct SteadyNote {
    double startSeconds = 0.0;  // time of its first reading
    double seconds = 0.0;       // how long it was held
    double vibratoWidthCents = 0.0;
    // The pitches it is measured by, in Hz: valid until the tracker hears the next reading.
    std::span<const double> centresHz;
};

class SteadyNoteTracker {
  public:
    // A voiced reading at `seconds` (never earlier than the last): its pitch (the vibrato's
    // centre) and vibrato width. The note this reading ends, if it counts.
    std::optional<SteadyNote> Hear(double seconds, double hz, double vibratoWidthCents);
    // A reading that heard no note.
    std::optional<SteadyNote> Silence();
    // The end of the readings: the note still running, if it counts.
    std::optional<SteadyNote> Finish() { return Silence(); }

  private:
    struct Reading {
        double seconds;
        double hz;
        double cents;  // above the run's first reading
        double vibratoWidthCents;
    };

    std::optional<SteadyNote> Close();
    bool Drifts() const;

    std::vector<Reading> run_;
    double centsSum_ = 0.0;
    std::vector<double> kept_;
};

}  // namespace tonvara
