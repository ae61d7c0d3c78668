#pragma once
// The precision analysis: a second estimator on the same spectrum and pass as the classic one,
// which knows silence, follows vibrato and glides and keeps a note's octave.
//
//  1. The strongest partial between A2 and C8 is read through a sine window, climbing up to
//     40 Hz from the strongest bin, so the centre of a glide is found (MeasurePartial).
//  2. No note unless that partial stands clearly above what the microphone hears around it
//     (NoteVoicing).
//  3. A comb relative to the partial decides which of harmonics 1..8 it is (HarmonicOrder).
//  4. The fundamental is the strength-weighted mean of the first eight harmonics, each measured
//     on its own, so a weak fundamental costs no precision.
//  5. The partial is followed through 13 short frames; a vibrato is read by its centre, and its
//     rate and width are reported (VibratoFrames).
// Runs on the analysis worker, against the one whole note table it is given for the pass;
// allocates nothing per pass.

#include "analysis/note_voicing.h"
#include "analysis/pass_stages.h"
#include "analysis/vibrato_frames.h"
#include "analysis/windowed_partial.h"

namespace tonvara {

class PrecisionEstimator final : public FundamentalEstimator {
  public:
    // The fundamental (a vibrato's centre) and its deviation from its nearest note of `notes`,
    // with the vibrato's rate and width; or no pitch (0 Hz) when the pass hears no note.
    double EstimateFundamental(const NoteTable& notes, const PassSpectrum& pass,
                               PitchReading& reading) override;

  private:
    // Strength-weighted mean of harmonics 1..8 of the fundamental near fundamentalBin, in bins.
    double FundamentalFromHarmonics(TransformBins bins, double fundamentalBin) const;

    NoteVoicing voicing_;
    VibratoFrames vibrato_;
};

}  // namespace tonvara
