#pragma once
// The two ways the analysis reads a pitch from the same spectrum and pass.

namespace tonvara {

enum class AnalysisMode {
    Classic = 0,    // the long-standing estimator: always a reading, harmonics 1 to 4
    Precision = 1,  // knows silence, follows vibrato and glides, keeps a note's octave
};

}  // namespace tonvara
