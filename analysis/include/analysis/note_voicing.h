#pragma once
// Whether a pass hears a note at all: the strongest partial must stand clearly above what the
// microphone hears around it. Noise, however loud, has no such partial, and silence none at all.
//
// Both are seen through the sine window (WindowedMagnitude): without it, the leakage of a note's
// other partials, spread by a vibrato, fills the neighbourhood of a quiet note's strongest one.

#include <vector>

#include "analysis/windowed_partial.h"

namespace tonvara {

class NoteVoicing {
  public:
    NoteVoicing();  // nothing is allocated per pass

    // True when the partial at `bin`, of windowed magnitude `peak`, is at least 8 and at least
    // 10 times the median of the windowed magnitudes within 256 bins either side. (A quiet
    // note's vibrato spreads its partials thinly: a partial of amplitude 50 shows about 12.)
    bool HearsNote(TransformBins bins, int bin, double peak);

  private:
    std::vector<double> neighbourhood_;
};

}  // namespace tonvara
