#pragma once
// One analysis pass as a plain function of its window: the drone taken out, the transform, the
// noise floor and the estimator of one analysis mode, turning 8192 samples into a pass
// (spectrum and reading). No thread, no bus, no lock; everything it needs is allocated when it
// is built, so a pass allocates nothing. Whoever holds it calls it on one thread at a time: the
// analysis worker for the live analysis, the calling thread for the headless modes and tests.
//
// What it carries from pass to pass is its own: the noise floor it has learned, the estimator's
// memory of the note (precision) and the last 20 fundamentals, one per half block of sound (a
// pass per block in the classic analysis, so one per pass there). The classic analysis learns the
// floor from every pass before it reads; the precision analysis only afterwards, and only from a
// pass that heard no note, so a held note never becomes floor.

#include <array>
#include <cstdint>
#include <memory>
#include <span>

#include "analysis/analysis_mode.h"
#include "analysis/analysis_pass.h"
#include "analysis/analysis_sizes.h"
#include "analysis/drone_filter.h"
#include "analysis/pass_stages.h"
#include "analysis/pitch_reading.h"
#include "music/note_table.h"

namespace tonvara {

class WindowAnalysis {
  public:
    explicit WindowAnalysis(AnalysisMode mode);  // throws std::bad_alloc as the transform does
    WindowAnalysis(const WindowAnalysis&) = delete;
    WindowAnalysis& operator=(const WindowAnalysis&) = delete;

    AnalysisMode Mode() const { return mode_; }

    // The pass over `window` (16-bit sample values as doubles), which starts at `firstSample` of
    // the sound analysed; every note comes from `notes`. droneHz: the fundamental of a drone the
    // program sounds with it, 0 for none. ownSound: the window holds a tone the program
    // sounded. The reading says it heard the program's own sound for such a window and for one
    // that holds the drone alone. The pass's number is 0 (the bus numbers what it publishes);
    // its spectrum stays valid until the next call.
    AnalysisPass Analyse(std::span<const double, kBlockSamples> window, std::uint64_t firstSample,
                         const NoteTable& notes, double droneHz = 0.0, bool ownSound = false);

    // The next pass starts from an empty history, as after nothing was heard for a while.
    void ForgetReading() {
        reading_ = PitchReading{};
        historyFrom_ = kNoHistoryYet;
    }

  private:
    void LearnFloor();

    const AnalysisMode mode_;
    std::unique_ptr<SpectrumTransform> transform_;
    std::unique_ptr<FundamentalEstimator> estimator_;
    DroneFilter droneFilter_;
    // The big arrays, allocated once with the object.
    struct Arrays {
        std::array<double, kBlockSamples> window{};  // what the estimator reads
        std::array<double, kSpectrumBins> heard{};   // magnitudes before the floor
        std::array<double, kSpectrumBins> noiseFloor{};
        std::array<double, kSpectrumBins> magnitude{};  // the pass's spectrum, floor removed
    };
    std::unique_ptr<Arrays> arrays_;
    PitchReading reading_;
    // Where the window of the history's newest entry began; a window at least half a block on
    // starts a new entry.
    static constexpr std::uint64_t kNoHistoryYet = ~std::uint64_t{0};
    static constexpr std::uint64_t kHistoryStepSamples = kBlockSamples / 2;
    std::uint64_t historyFrom_ = kNoHistoryYet;
};

}  // namespace tonvara
