#include "analysis/window_analysis.h"

#include <algorithm>
#include <cmath>

#include "analysis/block_transform.h"
#include "analysis/pitch_estimator.h"
#include "analysis/precision_estimator.h"

namespace tonvara {
namespace {

constexpr double kMagnitudeScale = 4096.0;  // a bin-centred sine of amplitude A peaks near A
constexpr double kQuietLimit = 655.0;       // about 2 % of full scale: below it a bin learns
constexpr double kFloorRate = 0.005;        // share of a quiet bin's magnitude learned per pass
constexpr double kFloorKept = 0.995;        // share of the old floor kept

// Mean square of a part in dB of full scale, never below the silent level.
float PartLevelDb(double sumOfSquares) {
    const double meanSquare = sumOfSquares / kLevelPartSamples / (32768.0 * 32768.0);
    return static_cast<float>(
        std::max(10.0 * std::log10(meanSquare + 1e-30), static_cast<double>(kSilentLevelDb)));
}

// Each part's level, and its level after a first difference (the first sample of the window
// differenced from itself, so the first part's is a little low).
void MeasureLevels(std::span<const double, kBlockSamples> samples, PitchReading& reading) {
    for (std::size_t part = 0; part < kLevelParts; ++part) {
        double squares = 0.0, differenceSquares = 0.0;
        const std::size_t from = part * kLevelPartSamples;
        for (std::size_t j = from; j < from + kLevelPartSamples; ++j) {
            const double difference = samples[j] - samples[j == 0 ? 0 : j - 1];
            squares += samples[j] * samples[j];
            differenceSquares += difference * difference;
        }
        reading.levelDb[part] = PartLevelDb(squares);
        reading.brightDb[part] = PartLevelDb(differenceSquares);
    }
}

std::unique_ptr<FundamentalEstimator> EstimatorOf(AnalysisMode mode) {
    if (mode == AnalysisMode::Precision)
        return std::make_unique<PrecisionEstimator>();
    return std::make_unique<PitchEstimator>();
}

}  // namespace

WindowAnalysis::WindowAnalysis(AnalysisMode mode)
    : mode_(mode),
      transform_(std::make_unique<BlockTransform>()),
      estimator_(EstimatorOf(mode)),
      arrays_(std::make_unique<Arrays>()) {
    reading_.mode = mode;
}

AnalysisPass WindowAnalysis::Analyse(std::span<const double, kBlockSamples> window,
                                     std::uint64_t firstSample, const NoteTable& notes,
                                     double droneHz, bool ownSound) {
    Arrays& a = *arrays_;
    std::ranges::copy(window, a.window.begin());
    // With nothing played over it the drone is read itself: the program's own note.
    bool droneAlone = false;
    if (droneHz > 0.0)
        droneAlone = !droneFilter_.Remove(droneHz, firstSample, a.window);
    else
        droneFilter_.Forget();
    MeasureLevels(a.window, reading_);
    const TransformBins bins = transform_->Forward(a.window);

    for (std::size_t k = 0; k < kSpectrumBins; ++k) {
        const double re = bins[k].real(), im = bins[k].imag();
        a.heard[k] = std::sqrt(re * re + im * im) / kMagnitudeScale;
    }
    if (mode_ == AnalysisMode::Classic)
        LearnFloor();
    for (std::size_t k = 0; k < kSpectrumBins; ++k)
        a.magnitude[k] = std::max(a.heard[k] - a.noiseFloor[k], 0.0);

    reading_.mode = mode_;
    reading_.hasPitch = true;
    reading_.heardOwnSound = ownSound || droneAlone;
    reading_.vibratoRateHz = 0.0;
    reading_.vibratoWidthCents = 0.0;
    reading_.frameHz.fill(0.0);
    const double f0 = estimator_->EstimateFundamental(
        notes, {bins, a.magnitude, a.window, static_cast<double>(firstSample) / kSampleRate},
        reading_);
    if (mode_ == AnalysisMode::Precision && !reading_.hasPitch)
        LearnFloor();
    // The history keeps one fundamental per half block of sound, as the graph's trace has
    // always spanned, however often the analysis reads; the newest entry is always this pass's.
    if (historyFrom_ == kNoHistoryYet || firstSample < historyFrom_ ||
        firstSample - historyFrom_ >= kHistoryStepSamples) {
        std::shift_left(reading_.history.begin(), reading_.history.end(), 1);
        historyFrom_ = firstSample;
    }
    reading_.history.back() = f0;
    reading_.noteIndex = reading_.hasPitch ? notes.FrequencyToNoteIndex(f0) : kNoNote;
    return {.number = 0, .firstSample = firstSample, .spectrum = a.magnitude, .reading = reading_};
}

void WindowAnalysis::LearnFloor() {
    // A bin learns its floor only while quiet; a bin carrying a note keeps its old floor.
    Arrays& a = *arrays_;
    for (std::size_t k = 0; k < kSpectrumBins; ++k) {
        const double learned = kFloorRate * a.heard[k] + kFloorKept * a.noiseFloor[k];
        a.noiseFloor[k] = a.heard[k] < kQuietLimit ? learned : a.noiseFloor[k];
    }
}

}  // namespace tonvara
