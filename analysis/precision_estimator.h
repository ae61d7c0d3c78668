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
// Runs on the analysis worker; reads the note table without a lock; allocates nothing per pass.

#include <span>

#include "analysis/analysis_sizes.h"
#include "analysis/note_voicing.h"
#include "analysis/vibrato_frames.h"
#include "analysis/windowed_partial.h"

namespace tonvara {

struct PrecisionPitch {
    bool voiced = false;  // false: no note, and nothing else is set
    double hz = 0.0;      // the fundamental (a vibrato's centre)
    VibratoFit vibrato;
};

class PrecisionEstimator {
  public:
    using Spectrum = std::span<const double, kSpectrumBins>;
    using Samples = std::span<const double, kBlockSamples>;

    // bins: the block's transform; magnitude: the pass's spectrum (noise floor removed);
    // samples: the block.
    PrecisionPitch Estimate(TransformBins bins, Spectrum magnitude, Samples samples);

  private:
    // Strength-weighted mean of harmonics 1..8 of the fundamental near fundamentalBin, in bins.
    double FundamentalFromHarmonics(TransformBins bins, double fundamentalBin) const;

    NoteVoicing voicing_;
    VibratoFrames vibrato_;
};

}  // namespace tonvara
