#include "analysis/precision_estimator.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "analysis/harmonic_order.h"
#include "analysis/note_table.h"
#include "analysis/pitch_estimator.h"

namespace tonvara {
namespace {

constexpr double kBinsPerHz = static_cast<double>(kTransformSize) / kSampleRate;
constexpr double kGlideReachHz = 40.0;  // how far the partial's top may lie from its bin
constexpr int kHarmonics = 8;
constexpr int kHarmonicReach = 3;          // bins a harmonic may lie from its expected place
constexpr double kWeakestHarmonic = 0.04;  // of the strongest, to take part in the mean

}  // namespace

double PrecisionEstimator::FundamentalFromHarmonics(TransformBins bins,
                                                    double fundamentalBin) const {
    // Each harmonic found near its place gives the fundamental (its bin / h) with a weight.
    std::array<PartialMeasure, kHarmonics> fundamentals{};
    int count = 0;
    double strongest = 0.0;
    for (int h = 1; h <= kHarmonics; ++h) {
        const double expected = h * fundamentalBin;
        const auto partial =
            MeasurePartial(bins, static_cast<int>(std::lround(expected)), kHarmonicReach);
        if (!partial || std::abs(partial->bin - expected) > kHarmonicReach)
            continue;
        fundamentals[count++] = {partial->bin / h, partial->magnitude};
        strongest = std::max(strongest, partial->magnitude);
    }
    double weighted = 0.0, weights = 0.0;
    for (int i = 0; i < count; ++i) {
        if (fundamentals[i].magnitude >= kWeakestHarmonic * strongest) {
            weighted += fundamentals[i].magnitude * fundamentals[i].bin;
            weights += fundamentals[i].magnitude;
        }
    }
    return weights > 0.0 ? weighted / weights : fundamentalBin;
}

PrecisionPitch PrecisionEstimator::Estimate(TransformBins bins, Spectrum magnitude,
                                            Samples samples) {
    const int first = static_cast<int>(NoteFrequency(24) * kBinsPerHz);
    const int last = static_cast<int>(NoteFrequency(87) * kBinsPerHz);
    const SpectrumPeak peak = PitchEstimator::PeakSearch(magnitude, first, last);
    const auto partial =
        MeasurePartial(bins, peak.bin, static_cast<int>(kGlideReachHz * kBinsPerHz));
    if (!partial || !voicing_.HearsNote(bins, peak.bin, partial->magnitude))
        return {};

    const int order = HarmonicOrder(magnitude, partial->bin, peak.magnitude, first);
    const double partialHz = partial->bin / kBinsPerHz;
    PrecisionPitch pitch{true, 0.0, vibrato_.Follow(samples, partialHz)};
    if (pitch.vibrato.present) {
        // The partial's own centre: its harmonics' tops may fall on different sidebands.
        pitch.hz = partialHz * std::exp2(pitch.vibrato.centreCents / 1200.0) / order;
    } else {
        pitch.hz = FundamentalFromHarmonics(bins, partial->bin / order) / kBinsPerHz;
    }
    return pitch;
}

}  // namespace tonvara
