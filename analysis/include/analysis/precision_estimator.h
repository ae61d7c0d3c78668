#pragma once
// The precision analysis: a second estimator on the same spectrum and pass as the classic one,
// which knows silence, follows vibrato and glides and keeps a note's octave.
//
//  1. No note unless the strongest partial between A2 and C8, read through a sine window
//     (MeasurePartial), stands clearly above what the microphone hears around it (NoteVoicing).
//  2. Of the sources heard, the one that leads is the note: the strongest smooth harmonic series,
//     the note read before counting more; none when no source leads or the note lies below A2
//     (PredominantPitch).
//  3. The note is followed through 13 short frames, each anchored to it; the reading is the
//     time-weighted mean of its instantaneous fundamental over the block, and a vibrato's rate
//     and width are reported beside it (FrameTrack), the rate from the turning points of the
//     note's last second once there are two (VibratoTurns), and its centre over its last
//     whole cycle (VibratoCentre).
// Runs on the analysis worker, against the one whole note table it is given for the pass;
// allocates nothing per pass.

#include "analysis/frame_track.h"
#include "analysis/note_voicing.h"
#include "analysis/pass_stages.h"
#include "analysis/predominant_pitch.h"
#include "analysis/vibrato_centre.h"
#include "analysis/vibrato_turns.h"
#include "analysis/windowed_partial.h"

namespace tonvara {

class PrecisionEstimator final : public FundamentalEstimator {
  public:
    // The fundamental (the block's mean pitch) and its deviation from its nearest note of `notes`,
    // with the vibrato's rate and width; or no pitch (0 Hz) when the pass hears no note.
    double EstimateFundamental(const NoteTable& notes, const PassSpectrum& pass,
                               PitchReading& reading) override;

  private:
    // The frames the track kept, in Hz, into the reading.
    void KeepFrames(double noteHz, PitchReading& reading) const;
    // A vibrato pass's extremes and rate, as a later pass of the same vibrato meets them.
    struct Earlier {
        double startSeconds = 0.0;
        double rateHz = 0.0;
        double highestCents = 0.0, lowestCents = 0.0;  // from the note
    };

    // No note in this pass: nothing of the last one is carried on.
    void Forget(PitchReading& reading);
    // The centre over the note's last whole cycle, once one is known.
    void MeasureCentre(PitchReading& reading) const;
    // The earlier pass of this vibrato whose window a window starting at `startSeconds` meets:
    // the latest that starts half a block or more before it (so windows taken at any hop cover
    // as much of a slow cycle together as two half a block apart), else the earliest kept.
    const Earlier& EarlierPass(double startSeconds) const;

    NoteVoicing voicing_;
    PredominantPitch predominant_;
    double previousHz_ = 0.0;  // the previous pass's reading, 0 when it heard no note
    FrameTrack track_;
    BlockPitch previous_;  // the previous pass's own, and its note
    int previousNote_ = kNoNote;
    // The latest vibrato passes of the note, oldest first.
    static constexpr int kEarlierKept = 16;
    std::array<Earlier, kEarlierKept> earlier_{};
    int earlierCount_ = 0;
    double lastVibratoSeconds_ = 0.0;  // where the last window that heard the vibrato starts
    // The centre last measured of this vibrato, and where its window starts.
    bool hasCentre_ = false;
    double centreCents_ = 0.0, centreSeconds_ = 0.0;
    VibratoTurns turns_;     // of the note's vibrato so far
    VibratoCentre centre_;   // its frames
    bool bridging_ = false;  // the last window held the note's vibrato over a seeming glide
    double shownWidthCents_ = 0.0, shownRateHz_ = 0.0;  // the vibrato last reported
};

}  // namespace tonvara
