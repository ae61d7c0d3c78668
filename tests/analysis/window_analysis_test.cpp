/*
 * Measures the fast block transform against a slow direct one, then checks what a window analysis
 * reports for known signals: its spectrum, learnt floor and pitch history. A WindowAnalysis
 * carries floor and history from pass to pass, so each test builds its own and the order of passes
 * matters. Where a test makes several passes, the block's start index rises by a fragment in
 * precision mode and by a whole block in classic mode.
 */
#include "analysis/window_analysis.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <memory>
#include <random>
#include <vector>

#include "analysis/block_transform.h"
#include "tests/support/test_signals.h"
#include "textbook_dsp.h"

namespace tonvara {
namespace {

using test::Block;

// Every pass here is measured against A4 = 440 Hz.
const NoteTable notes;

// FFTW against the direct transform, on tones and on a full-scale noise block whose energy lies
// in every bin.
TEST(BlockTransform, MatchesTheTextbookTransform) {
    BlockTransform transform;
    Block noise;
    std::mt19937 random(7);
    std::uniform_int_distribution<int> sample(-32768, 32767);
    std::ranges::generate(noise, [&] { return sample(random); });
    for (const Block& signal :
         {test::Sine(441.0, 10000), test::HarmonicTone(293.66, {3000, 9000, 4000, 2000, 1000}),
          noise}) {
        // Both vectors start as zeros, so the imaginary input is zero and points past the end of
        // the signal are padding.
        std::vector<double> re(kTransformSize), im(kTransformSize);
        std::copy(signal.begin(), signal.end(), re.begin());
        test::TextbookTransform(re, im);
        const auto bins = transform.Forward(signal);
        double strongest = 0.0;
        for (std::size_t k = 0; k < kSpectrumBins; ++k)
            strongest = std::max(strongest, std::hypot(re[k], im[k]));
        // Real and imaginary parts are compared separately, so a wrong sign or phase shows even
        // where magnitudes agree. The limit is relative to the strongest bin because rounding
        // error grows with the signal's level.
        double worst = 0.0;
        for (std::size_t k = 0; k < kSpectrumBins; ++k)
            worst = std::max(
                {worst, std::abs(bins[k].real() - re[k]), std::abs(bins[k].imag() - im[k])});
        EXPECT_LE(worst, 1e-9 * strongest);
        std::printf("FFTW vs textbook: largest difference %.3g of the strongest bin\n",
                    worst / strongest);
    }
}

// The pitch history holds one fundamental per half block of sound however often the precision
// analysis reads, so the graph's trace spans what it always did; its newest entry is always the
// newest reading.
TEST(WindowAnalysis, HistoryStepsOncePerHalfBlockOfSound) {
    auto analysis = std::make_unique<WindowAnalysis>(AnalysisMode::Precision);
    const Block tone = test::HarmonicTone(293.66, {8000, 4000, 2000});
    std::uint64_t first = 0;
    int held = 0;
    for (int pass = 0; pass < 24; ++pass, first += kFragmentSamples) {
        const PitchReading& r = analysis->Analyse(tone, first, notes).reading;
        // Unused slots hold 0, so counting positive entries gives the number stored. Only the
        // count from the last pass is checked.
        held = static_cast<int>(std::ranges::count_if(r.history, [](double hz) { return hz > 0; }));
        EXPECT_EQ(r.history.back(), r.hasPitch ? r.Current() : 0.0);
    }
    // 24 passes of 1024 samples are six half blocks: six entries, not 20.
    EXPECT_EQ(held, 6);
    // Each classic pass here moves on by a whole block, two half blocks, yet adds one entry: four
    // passes give four, not eight.
    auto classic = std::make_unique<WindowAnalysis>(AnalysisMode::Classic);
    for (int pass = 0; pass < 3; ++pass)
        classic->Analyse(tone, pass * kBlockSamples, notes);
    const PitchReading& r = classic->Analyse(tone, 3 * kBlockSamples, notes).reading;
    EXPECT_EQ(std::ranges::count_if(r.history, [](double hz) { return hz > 0; }), 4);
}

TEST(WindowAnalysis, SilenceGivesAnAllZeroSpectrum) {
    for (AnalysisMode mode : {AnalysisMode::Classic, AnalysisMode::Precision}) {
        WindowAnalysis analysis(mode);
        const AnalysisPass pass = analysis.Analyse(test::Constant(0.0), 0, notes);
        EXPECT_TRUE(std::ranges::all_of(pass.spectrum, [](double m) { return m == 0.0; }));
        EXPECT_EQ(pass.reading.mode, mode);
    }
}

TEST(WindowAnalysis, SinePeaksNearItsAmplitudeAndKeepsItsFloor) {
    WindowAnalysis analysis(AnalysisMode::Classic);
    const Block tone = test::Sine(441.0, 10000);  // 327.68 bins
    const AnalysisPass first = analysis.Analyse(tone, 0, notes);
    EXPECT_EQ(std::ranges::max_element(first.spectrum) - first.spectrum.begin(), 328);
    const double peak = first.spectrum[328], beside = first.spectrum[327];
    EXPECT_NEAR(peak, 9900, 50);
    EXPECT_NEAR(beside, 9550, 50);
    AnalysisPass later = first;
    for (int pass = 1; pass < 6; ++pass)
        later = analysis.Analyse(tone, pass * kBlockSamples, notes);
    // Exact equality holds only if five more passes took nothing off either bin; one learning step
    // of 0.5 % would already show.
    EXPECT_EQ(later.spectrum[328], peak);
    EXPECT_EQ(later.spectrum[327], beside);
}

TEST(WindowAnalysis, QuietBinsLearnTheirFloorAndLoudOnesDoNot) {
    // A constant block puts 2 * value into bin 0 exactly: 654 learns, 655 does not.
    struct Case {
        double sample;
        double afterOne;
        double afterHundred;
    };
    for (const Case& c :
         {Case{327.0, 654 * 0.995, 654 * std::pow(0.995, 100)}, Case{327.5, 655.0, 655.0}}) {
        // Each case needs a new analysis, or the second would start with the first one's floor.
        // The quiet bin sinks by 0.5 % a pass: 654 * 0.995 = 650.73 after one and about 396.2
        // after a hundred.
        WindowAnalysis analysis(AnalysisMode::Classic);
        const Block block = test::Constant(c.sample);
        EXPECT_NEAR(analysis.Analyse(block, 0, notes).spectrum[0], c.afterOne, 1e-9) << c.sample;
        // One pass came before the loop, 98 run in it and one follows: a hundred.
        for (int pass = 1; pass < 99; ++pass)
            analysis.Analyse(block, pass * kBlockSamples, notes);
        EXPECT_NEAR(analysis.Analyse(block, 99 * kBlockSamples, notes).spectrum[0], c.afterHundred,
                    1e-6)
            << c.sample;
    }
}

TEST(WindowAnalysis, ReadingKeepsTwentyFundamentalsNewestLast) {
    WindowAnalysis analysis(AnalysisMode::Classic);
    PitchReading reading;
    for (int pass = 0; pass < 25; ++pass) {
        reading = analysis
                      .Analyse(pass == 24 ? test::Sine(440.0, 10000) : test::Constant(0.0),
                               pass * kBlockSamples, notes)
                      .reading;
    }
    // A classic pass stores a pitch even for silence: 109.01 comes from the silent pass just
    // before the tone.
    EXPECT_NEAR(reading.history[18], 109.01, 0.01);
    EXPECT_NEAR(reading.history[19], 439.98, 0.01);
    EXPECT_EQ(reading.noteIndex, 48);

    // Without this call the last pass's 439.98 would have moved down to slot 18.
    analysis.ForgetReading();
    reading = analysis.Analyse(test::Sine(440.0, 10000), 25 * kBlockSamples, notes).reading;
    EXPECT_EQ(reading.history[18], 0.0) << "a forgotten reading starts from an empty history";
}

}  // namespace
}  // namespace tonvara
