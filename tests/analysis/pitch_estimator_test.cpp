#include "analysis/pitch_estimator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <complex>
#include <memory>
#include <string>
#include <vector>

#include "analysis/window_analysis.h"
#include "music/note_table.h"
#include "tests/support/test_signals.h"
#include "textbook_dsp.h"

namespace tonvara {
namespace {

using test::Block;

struct EstimatorCase {
    std::string name;
    Block signal;
    int peakBin;
    int divisor;
    int coarseHz;
    double cents;
    double centsTolerance;
    double fundamentalHz;
    int noteIndex;

    friend void PrintTo(const EstimatorCase& c, std::ostream* os) { *os << c.name; }
};

// All cases are the first block after start-up (noise floor still zero) at A4 = 440 Hz.
std::vector<EstimatorCase> Cases() {
    return {
        {"Sine440", test::Sine(440.0, 10000), 327, 1, 440, -0.06, 0.02, 439.98, 48},
        {"Sine445", test::Sine(445.0, 10000), 331, 1, 445, 19.4, 0.1, 444.97, 48},
        {"D4StrongSecond", test::HarmonicTone(293.66, {3000, 9000, 4000, 2000, 1000}), 436, 2, 293,
         -0.15, 0.05, 293.64, 41},
        {"A3StrongThird", test::HarmonicTone(220.0, {3000, 3000, 9000, 2000}), 490, 3, 219, -0.12,
         0.05, 219.98, 36},
        {"Silence", test::Constant(0.0), 81, 1, 109, -15.6, 0.05, 109.01, 24},
        // 48 cents flat of E5: the peak (640.6 Hz) and the coarse 640 Hz both lie on the D sharp
        // side of the boundary, so the deviation is measured against D sharp 5.
        {"E5FortyEightFlat", test::Sine(641.23, 10000), 476, 1, 640, 51.95, 0.05, 641.21, 55},
        // 47 cents flat of A sharp 4: the peak (453.5 Hz) is nearest A sharp 4, the truncated
        // coarse 453 Hz nearest A4. The fundamental must stay on A sharp 4, not a semitone down.
        {"ASharp4FortySevenFlat", test::Sine(453.5, 10000), 337, 1, 453, -47.52, 0.02, 453.54, 49},
    };
}

class EstimatorExamples : public testing::TestWithParam<EstimatorCase> {};

TEST_P(EstimatorExamples, MatchTheWorkedFigures) {
    const EstimatorCase& c = GetParam();
    auto analysis = std::make_unique<WindowAnalysis>(AnalysisMode::Classic);
    const AnalysisPass pass = analysis->Analyse(c.signal, 0, NoteTable());
    const std::span<const double, kSpectrumBins> spectrum = pass.spectrum;

    const int bin = PitchEstimator::PeakSearch(spectrum, 81, 3110).bin;
    EXPECT_EQ(bin, c.peakBin);
    const CombChoice comb = PitchEstimator::HarmonicComb(spectrum, bin);
    EXPECT_EQ(comb.divisor, c.divisor);
    EXPECT_EQ(comb.coarseHz, c.coarseHz);

    const PitchReading& reading = pass.reading;
    EXPECT_NEAR(reading.deviationCents, c.cents, c.centsTolerance);
    EXPECT_NEAR(reading.Current(), c.fundamentalHz, 0.01);
    EXPECT_EQ(reading.noteIndex, c.noteIndex);
}

INSTANTIATE_TEST_SUITE_P(AtA440, EstimatorExamples, testing::ValuesIn(Cases()),
                         [](const auto& info) { return info.param.name; });

TEST(PitchEstimator, SearchRangeFollowsTheReference) {
    // Silence peaks at the first bin of the range: 82 at A4 = 442 Hz.
    auto analysis = std::make_unique<WindowAnalysis>(AnalysisMode::Classic);
    const PitchReading reading =
        analysis->Analyse(test::Constant(0.0), 0, NoteTable(442.0)).reading;
    EXPECT_NEAR(reading.Current(), 82 * 44100.0 / 32768.0, 1e-9);
    EXPECT_EQ(reading.noteIndex, 24);
}

TEST(PitchEstimator, PeakSearchKeepsTheLowestOfEqualBins) {
    std::array<double, kSpectrumBins> magnitude{};
    magnitude[200] = magnitude[150] = 5.0;
    EXPECT_EQ(PitchEstimator::PeakSearch(magnitude, 100, 300).bin, 150);
    EXPECT_EQ(PitchEstimator::PeakSearch(magnitude, 300, 100).bin, 300);
}

TEST(PitchEstimator, CombNeedsFivePercentToPreferAHigherDivisor) {
    // Bin 400 and its harmonics as divisor 1 sees them; divisor 2 additionally sees bin 200.
    auto build = [](double atHalf) {
        std::array<double, kSpectrumBins> magnitude{};
        magnitude[400] = 10000.0;
        magnitude[200] = atHalf;
        return magnitude;
    };
    // Row 2 scores 10000 + x; it must exceed 1.05 * 10000.
    EXPECT_EQ(PitchEstimator::HarmonicComb(build(500.0), 400).divisor, 1);
    EXPECT_EQ(PitchEstimator::HarmonicComb(build(501.0), 400).divisor, 2);
    // Bins at or below 327 never count.
    EXPECT_EQ(PitchEstimator::HarmonicComb(build(327.0), 400).divisor, 1);
}

TEST(PitchEstimator, FundamentalBelowTheTableUsesItsLowestRow) {
    // A strong peak at the range's first bin with its subharmonics marked by row 4 only:
    // divisor 4 takes the note two octaves below A2 and lands below A0.
    std::array<double, kSpectrumBins> magnitude{};
    magnitude[81] = 10000.0;
    for (int bin : {20, 40, 60})
        magnitude[bin] = 10000.0;
    ASSERT_EQ(PitchEstimator::HarmonicComb(magnitude, 81).divisor, 4);
    PitchEstimator estimator;
    PitchReading reading;
    const Block silence = test::Constant(0.0);
    const NoteTable notes;
    const std::vector<std::complex<double>> bins(kSpectrumBins);  // not read by this estimator
    const double f0 = estimator.EstimateFundamental(
        notes, {TransformBins(bins.data(), kSpectrumBins), magnitude, silence}, reading);
    EXPECT_NEAR(f0, ShiftByCents(notes.NoteFrequency(0), reading.deviationCents), 1e-9);
}

TEST(PitchEstimator, FinePowersMatchTheDirectSum) {
    // Compared where the signal is: errors are measured against the strongest power the signal
    // shows, as the direct sum's own rounding dominates far from any partial.
    PitchEstimator estimator;
    const std::vector<double> centres = {440.08, 586.78, 880.5, 109.01, 3000.5};
    for (const Block& signal :
         {test::Sine(440.0, 10000), test::HarmonicTone(293.66, {3000, 9000, 4000, 2000, 1000})}) {
        std::vector<std::vector<double>> expected;
        double strongest = 0.0;
        for (double fc : centres) {
            expected.push_back(test::TextbookFinePowers(signal, fc));
            strongest = std::max(strongest, *std::ranges::max_element(expected.back()));
        }
        for (std::size_t c = 0; c < centres.size(); ++c) {
            std::array<double, PitchEstimator::kFineTrials> powers;
            estimator.FinePowers(signal, centres[c], powers);
            for (int k = 0; k < PitchEstimator::kFineTrials; ++k) {
                EXPECT_NEAR(powers[k], expected[c][k], 1e-9 * strongest)
                    << "fc " << centres[c] << " trial " << k;
            }
        }
    }
}

}  // namespace
}  // namespace tonvara
