#include "analysis/precision_estimator.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "analysis/harmonic_order.h"
#include "analysis/pitch_estimator.h"
#include "music/note_table.h"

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

double PrecisionEstimator::EstimateFundamental(const NoteTable& notes, const PassSpectrum& pass,
                                               PitchReading& reading) {
    reading.vibratoRateHz = 0.0;
    reading.vibratoWidthCents = 0.0;
    reading.deviationCents = 0.0;
    const int first = static_cast<int>(notes.NoteFrequency(24) * kBinsPerHz);
    const int last = static_cast<int>(notes.NoteFrequency(87) * kBinsPerHz);
    const SpectrumPeak peak = PitchEstimator::PeakSearch(pass.magnitude, first, last);
    const auto partial =
        MeasurePartial(pass.bins, peak.bin, static_cast<int>(kGlideReachHz * kBinsPerHz));
    reading.hasPitch = partial && voicing_.HearsNote(pass.bins, peak.bin, partial->magnitude);
    if (!reading.hasPitch)
        return 0.0;

    const int order = HarmonicOrder(pass.magnitude, partial->bin, peak.magnitude, first);
    const double partialHz = partial->bin / kBinsPerHz;
    const VibratoFit vibrato = vibrato_.Follow(pass.samples, partialHz);
    double hz;
    if (vibrato.present) {
        // The partial's own centre: its harmonics' tops may fall on different sidebands.
        hz = partialHz * std::exp2(vibrato.centreCents / 1200.0) / order;
        reading.vibratoRateHz = vibrato.rateHz;
        reading.vibratoWidthCents = vibrato.widthCents;
    } else {
        hz = FundamentalFromHarmonics(pass.bins, partial->bin / order) / kBinsPerHz;
    }
    const int note = ClampNoteIndex(notes.FrequencyToNoteIndex(hz));
    reading.deviationCents = CentsBetween(hz, notes.NoteFrequency(note));
    return hz;
}

}  // namespace tonvara
