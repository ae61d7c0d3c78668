#include "analysis/pitch_estimator.h"

#include <algorithm>
#include <cmath>

namespace tonvara {
namespace {

constexpr int kBins = static_cast<int>(kSpectrumBins);
constexpr double kBinsPerHz = static_cast<double>(kTransformSize) / kSampleRate;

// Fine search, evaluated without per-term trigonometry. With the trial frequencies
// w_k = w_c + d_k (|d_k| <= 2 pi 4 Hz / 44100), each 512-sample block centred at c_b gives
//   sum_j x_j e^(i w_k j) = e^(i w_k c_b) sum_m (x e^(i w_c m))_m e^(i d_k m),  |m| <= 256,
// and e^(i d_k m) = sum_p (i d_k 256)^p (m/256)^p / p! converges fast (|i d_k 256| < 0.146):
// ten terms leave a relative error near 1e-15. So each block's ten moments are computed once
// and every trial frequency costs a short polynomial per block.
constexpr int kFineSteps = PitchEstimator::kFineTrials / 2;  // k = -40..40
constexpr int kBlockLength = 512;
constexpr int kHalfBlock = kBlockLength / 2;
constexpr int kBlockCount = static_cast<int>(kBlockSamples) / kBlockLength;
constexpr int kTerms = 10;

constexpr double kCombThreshold = 327.0;  // bins at or below this never count in the comb
constexpr double kCombMargin = 1.05;      // a higher divisor must beat the best by 5 %

}  // namespace

PitchEstimator::PitchEstimator()
    : window_(kBlockSamples),
      weighted_(kBlockSamples),
      tPowers_(kTerms * kBlockLength),
      carrierRe_(kBlockLength),
      carrierIm_(kBlockLength),
      momentRe_(kBlockCount * kTerms),
      momentIm_(kBlockCount * kTerms) {
    const double pi = 4.0 * std::atan(1.0);
    for (std::size_t j = 0; j < kBlockSamples; ++j)
        window_[j] = std::sin(pi * j / static_cast<double>(kBlockSamples));
    // tPowers_[p][i] = t^p / p! with t = (i - 256) / 256, the scaled offset from the block centre.
    for (int i = 0; i < kBlockLength; ++i) {
        const double t = static_cast<double>(i - kHalfBlock) / kHalfBlock;
        double term = 1.0;
        for (int p = 0; p < kTerms; ++p) {
            tPowers_[p * kBlockLength + i] = term;
            term *= t / (p + 1);
        }
    }
}

SpectrumPeak PitchEstimator::PeakSearch(Spectrum magnitude, int first, int last) {
    int best = first;
    for (int i = first; i <= last; ++i) {
        if (magnitude[best] < magnitude[i])
            best = i;
    }
    return {best, magnitude[best]};
}

void PitchEstimator::FinePowers(Samples samples, double fc, std::span<double, kFineTrials> powers) {
    const double twoPi = 8.0 * std::atan(1.0);
    const double omegaC = twoPi * fc / kSampleRate;

    for (std::size_t j = 0; j < kBlockSamples; ++j)
        weighted_[j] = samples[j] * window_[j];
    // Carrier e^(i w_c m) for m = -256..255, stored at m + 256; symmetric around the centre.
    for (int m = 0; m <= kHalfBlock; ++m) {
        const double c = std::cos(omegaC * m), s = std::sin(omegaC * m);
        if (m < kHalfBlock) {
            carrierRe_[kHalfBlock + m] = c;
            carrierIm_[kHalfBlock + m] = s;
        }
        carrierRe_[kHalfBlock - m] = c;
        carrierIm_[kHalfBlock - m] = -s;
    }
    for (int b = 0; b < kBlockCount; ++b) {
        const double* x = weighted_.data() + b * kBlockLength;
        for (int p = 0; p < kTerms; ++p) {
            const double* tp = tPowers_.data() + p * kBlockLength;
            double sumRe = 0.0, sumIm = 0.0;
            for (int i = 0; i < kBlockLength; ++i) {
                const double v = x[i] * tp[i];
                sumRe += v * carrierRe_[i];
                sumIm += v * carrierIm_[i];
            }
            momentRe_[b * kTerms + p] = sumRe;
            momentIm_[b * kTerms + p] = sumIm;
        }
    }

    for (int k = -kFineSteps; k <= kFineSteps; ++k) {
        const double f = fc + 0.1 * k;
        const double omega = twoPi * f / kSampleRate;
        const double z = (omega - omegaC) * kHalfBlock;  // the series variable is i z
        // Phase e^(i w c_b) of each block centre, advanced block by block.
        double phaseRe = std::cos(omega * kHalfBlock), phaseIm = std::sin(omega * kHalfBlock);
        const double stepRe = std::cos(omega * kBlockLength);
        const double stepIm = std::sin(omega * kBlockLength);
        double re = 0.0, im = 0.0;
        for (int b = 0; b < kBlockCount; ++b) {
            // Horner in i z over the block's moments.
            double qRe = momentRe_[b * kTerms + kTerms - 1];
            double qIm = momentIm_[b * kTerms + kTerms - 1];
            for (int p = kTerms - 2; p >= 0; --p) {
                const double nextRe = -qIm * z + momentRe_[b * kTerms + p];
                const double nextIm = qRe * z + momentIm_[b * kTerms + p];
                qRe = nextRe;
                qIm = nextIm;
            }
            re += phaseRe * qRe - phaseIm * qIm;
            im += phaseRe * qIm + phaseIm * qRe;
            const double advancedRe = phaseRe * stepRe - phaseIm * stepIm;
            phaseIm = phaseRe * stepIm + phaseIm * stepRe;
            phaseRe = advancedRe;
        }
        powers[k + kFineSteps] = re * re + im * im;
    }
}

double PitchEstimator::FineSearch(Samples samples, double fc) {
    FinePowers(samples, fc, powers_);
    double bestFrequency = fc;
    double bestPower = 0.0;
    for (int k = -kFineSteps; k <= kFineSteps; ++k) {
        if (powers_[k + kFineSteps] > bestPower) {
            bestPower = powers_[k + kFineSteps];
            bestFrequency = fc + 0.1 * k;
        }
    }
    return bestFrequency;
}

CombChoice PitchEstimator::HarmonicComb(Spectrum magnitude, int bin) {
    constexpr int kHarmonics = 6;
    constexpr int kReach = 2;  // each harmonic marks its candidate bin +- 2
    double bestScore = 0.0;
    int divisor = 1;
    for (int d = 1; d <= 4; ++d) {
        std::array<int, kHarmonics*(2 * kReach + 1)> marked{};
        std::size_t count = 0;
        for (int h = 1; h <= kHarmonics; ++h) {
            const int candidate = (h * bin) / d;
            for (int k = candidate - kReach; k <= candidate + kReach; ++k) {
                if (k >= 0 && k < kBins)
                    marked[count++] = k;
            }
        }
        // A bin marked twice counts once; summed in ascending bin order.
        std::sort(marked.begin(), marked.begin() + count);
        const auto end = std::unique(marked.begin(), marked.begin() + count);
        double score = 0.0;
        for (auto it = marked.begin(); it != end; ++it) {
            if (magnitude[*it] > kCombThreshold)
                score += magnitude[*it];
        }
        if (score > kCombMargin * bestScore) {
            bestScore = score;
            divisor = d;
        }
    }
    return {divisor, ((bin / divisor) * kSampleRate) / static_cast<int>(kTransformSize)};
}

double PitchEstimator::EstimateFundamental(const NoteTable& notes, Spectrum magnitude,
                                           Samples samples, PitchReading& reading) {
    const double a4 = notes.FreqOfA4();
    const int first = static_cast<int>(notes.NoteFrequency(24) * kBinsPerHz);
    const int last = static_cast<int>(notes.NoteFrequency(87) * kBinsPerHz);
    const int bin = PeakSearch(magnitude, first, last).bin;
    const double peakHz = bin / kBinsPerHz;
    const int peakNote = kA4Index + NearestNoteOffset(CentsBetween(peakHz, a4));
    const double fineHz = FineSearch(samples, peakHz);
    const CombChoice comb = HarmonicComb(magnitude, bin);

    // The deviation is measured on the peak against a reference note, and the fundamental is
    // built on the note that reference stands for, so both always agree. (Building it on the
    // note of the coarse comb frequency instead would put a note played close to a note
    // boundary a whole semitone off whenever the truncated coarse frequency falls on the other
    // side of that boundary.)
    int fundamentalNote;
    double reference;
    if (comb.divisor == 3) {
        // A twelfth above the fundamental is no tempered note of its class: compare the peak
        // with three times the fundamental's tempered note.
        fundamentalNote = ClampNoteIndex(notes.FrequencyToNoteIndex(comb.coarseHz));
        reference = 3.0 * notes.NoteFrequency(fundamentalNote);
    } else {
        // Harmonics 2 and 4 lie one and two octaves above, in the same pitch class.
        const int octavesDown = comb.divisor == 4 ? 2 : comb.divisor - 1;
        reference = notes.NoteFrequency(ClampNoteIndex(peakNote));
        fundamentalNote = ClampNoteIndex(peakNote - 12 * octavesDown);
    }
    reading.deviationCents = CentsBetween(fineHz, reference);
    return ShiftByCents(notes.NoteFrequency(fundamentalNote), reading.deviationCents);
}

}  // namespace tonvara
