// Holds the precision analysis to its targets on bowed strings rendered from a General MIDI
// sound font (violin, viola, cello, fiddle, tremolo strings; G3 to D6, detuned up to 48 cents),
// against the time-weighted mean fundamental of each block. Prints the figures of both modes.
// Skipped where fluidsynth or the sound font is not installed.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "analysis/block_analysis.h"
#include "music/note_table.h"
#include "bowed_renders.h"

namespace tonvara {
namespace {

using test::BowedNote;

// The name only labels the row for the reader; program and notes are what reach the set.
struct Instrument {
    const char* name;
    int program;
    std::vector<int> notes;
};

// Gives 30 notes, six for each instrument. The seed is fixed and every note takes the next draw,
// so adding or moving a note in the table changes the detune of all the notes after it.
std::vector<BowedNote> EvaluationSet() {
    // Low notes, the zhonghu's inner string, are where a block's reading swings most.
    const std::vector<Instrument> instruments = {
        {"violin", 40, {55, 58, 64, 71, 79, 86}},
        {"viola", 41, {55, 56, 60, 67, 74, 81}},
        {"cello", 42, {55, 57, 59, 62, 67, 72}},
        {"fiddle", 110, {55, 61, 66, 73, 78, 84}},
        {"tremolo strings", 44, {55, 59, 63, 69, 76, 83}},
    };
    std::mt19937 random(23);
    std::uniform_real_distribution<double> detune(-48.0, 48.0);
    std::vector<BowedNote> set;
    for (const Instrument& instrument : instruments)
        for (int note : instrument.notes)
            set.push_back(
                {.program = instrument.program, .midiNote = note, .detuneCents = detune(random)});
    return set;
}

// Tallies for one analysis mode over all renders. Every voiced block either counts as unread or
// adds one entry to errors, so errors.size() is voiced minus unread.
struct Figures {
    std::vector<double> errors;  // cents, of the voiced blocks read
    int voiced = 0, unread = 0, octaveErrors = 0, silent = 0, silentReadings = 0;

    // Divides by the voiced blocks, not by the errors held, so a block without a reading counts as
    // a miss: 97 errors within the limit, 1 beyond it and 2 unread give 97%.
    double Share(double limit) const {
        const auto n = std::ranges::count_if(errors, [&](double e) { return e <= limit; });
        return voiced ? 100.0 * static_cast<double>(n) / voiced : 0.0;
    }
    // Nearest rank on a sorted copy, which leaves errors in block order. With 300 errors and p =
    // 95 the index is 0.95 * 299 + 0.5 = 284.55, cut to 284.
    double Percentile(double p) const {
        std::vector<double> sorted = errors;
        std::ranges::sort(sorted);
        if (sorted.empty())
            return 0.0;
        return sorted[static_cast<std::size_t>(p / 100.0 * (sorted.size() - 1) + 0.5)];
    }
    double Worst() const { return errors.empty() ? 0.0 : std::ranges::max(errors); }
};

// Pairs truths and readings by block index and stops at the shorter list. The truth's sign picks
// the tally: 0 is silence, where a reading is a false one; below 0 is not judged; above 0 is
// voiced.
void Add(Figures& figures, const test::BowedRender& render,
         const std::vector<PitchReading>& readings, const BowedNote& note, bool print) {
    for (std::size_t b = 0; b < render.blockHz.size() && b < readings.size(); ++b) {
        const double truth = render.blockHz[b];
        const PitchReading& reading = readings[b];
        if (truth == 0.0) {
            ++figures.silent;
            figures.silentReadings += reading.hasPitch;
        }
        if (truth <= 0.0)
            continue;
        ++figures.voiced;
        if (!reading.hasPitch) {
            ++figures.unread;
            continue;
        }
        const double error = std::abs(CentsBetween(reading.Current(), truth));
        // 600 cents is half an octave. Such an error is still pushed below, so it also weighs on
        // the percentile and the largest error.
        if (error > 600.0)
            ++figures.octaveErrors;
        figures.errors.push_back(error);
        if (print && error > 5.0)
            std::printf("  program %d note %d detune %+.1f block %zu: %+.1f cents\n", note.program,
                        note.midiNote, note.detuneCents, b, CentsBetween(reading.Current(), truth));
    }
}

TEST(BowedEvaluation, PrecisionReadsTheMeanPitchOfBowedStrings) {
    const auto soundFont = test::BowedSoundFont();
    if (!soundFont)
        GTEST_SKIP() << "needs fluidsynth and fluid-soundfont-gm";
    // A writable array, because mkdtemp replaces the X's in place.
    char pattern[] = "/tmp/tonvara-bowed-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string workDir = pattern;

    const std::vector<BowedNote> notes = EvaluationSet();
    const auto renders = test::RenderBowed(notes, *soundFont, workDir);
    // Removed before the assertion, so a failed render leaves no folder behind; the samples are
    // already in memory.
    std::filesystem::remove_all(workDir);
    ASSERT_TRUE(renders) << "fluidsynth failed";
    Figures classic, precision;
    // Both modes read the same samples, so their columns compare directly; only precision prints
    // its blocks that are more than 5 cents off.
    for (std::size_t i = 0; i < notes.size(); ++i) {
        const test::BowedRender& render = (*renders)[i];
        Add(classic, render, AnalyseBlocks(render.samples, {.mode = AnalysisMode::Classic}),
            notes[i], false);
        Add(precision, render, AnalyseBlocks(render.samples, {.mode = AnalysisMode::Precision}),
            notes[i], true);
    }

    std::printf("%-36s %10s %10s\n", "", "classic", "precision");
    std::printf("%-36s %10d %10d\n", "voiced blocks", classic.voiced, precision.voiced);
    std::printf("%-36s %10d %10d\n", "voiced blocks without a reading", classic.unread,
                precision.unread);
    std::printf("%-36s %9.2f%% %9.2f%%\n", "within 10 cents", classic.Share(10.0),
                precision.Share(10.0));
    std::printf("%-36s %9.2f%% %9.2f%%\n", "within 5 cents", classic.Share(5.0),
                precision.Share(5.0));
    std::printf("%-36s %10.2f %10.2f\n", "95th percentile of the error, cents",
                classic.Percentile(95.0), precision.Percentile(95.0));
    std::printf("%-36s %10.2f %10.2f\n", "largest error, cents", classic.Worst(),
                precision.Worst());
    std::printf("%-36s %10d %10d\n", "octave errors", classic.octaveErrors, precision.octaveErrors);
    std::printf("%-36s %10d %10d\n", "readings in the silence before", classic.silentReadings,
                precision.silentReadings);

    // Percentile and Worst return 0 without errors and would then meet their limits, so enough
    // voiced blocks are required first. Each take has 11 blocks wholly inside the settled note, so
    // 30 notes give at most 330. Of those, the limits below let 3 lie beyond 10 cents and 16
    // beyond 5. The classic figures are printed but not checked.
    ASSERT_GT(precision.voiced, 300);
    EXPECT_EQ(precision.unread, 0);
    EXPECT_GE(precision.Share(10.0), 99.0);
    EXPECT_GE(precision.Share(5.0), 95.0);
    EXPECT_LE(precision.Percentile(95.0), 6.0);
    EXPECT_LE(precision.Worst(), 15.0);
    EXPECT_EQ(precision.octaveErrors, 0);
    EXPECT_EQ(precision.silentReadings, 0);
}

}  // namespace
}  // namespace tonvara
