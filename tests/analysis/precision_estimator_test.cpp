// The precision analysis, mechanism by mechanism, on generated playing.

#include "analysis/precision_estimator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "analysis/block_analysis.h"
#include "analysis/block_transform.h"
#include "analysis/window_analysis.h"
#include "music/note_table.h"
#include "played_notes.h"
#include "tests/support/test_signals.h"

namespace tonvara {
namespace {

using test::PlayedNote;

// Every block's reading of a recording, analysed from the start in the given mode.
std::vector<PitchReading> Readings(const std::vector<std::int16_t>& samples,
                                   AnalysisMode mode = AnalysisMode::Precision) {
    return AnalyseBlocks(samples, {.mode = mode});
}

// The readings of the blocks that lie wholly inside the note, beside what they should read.
struct Heard {
    PitchReading reading;
    double truthHz;
};
std::vector<Heard> NoteBlocks(const PlayedNote& note, unsigned seed = 1) {
    const test::Recording recording = test::Play(note, 0.25, 0.25, 1.0, seed);
    const std::vector<PitchReading> readings = Readings(recording.samples);
    std::vector<Heard> heard;
    for (std::size_t b = 0; b < readings.size(); ++b) {
        if (recording.blockHz[b] > 0.0)
            heard.push_back({readings[b], recording.blockHz[b]});
    }
    return heard;
}

double CentsOff(const Heard& h) {
    return CentsBetween(h.reading.Current(), h.truthHz);
}

TEST(PrecisionAnalysis, SilenceAndNoiseGiveNoReading) {
    for (double rms : {0.0, 3.0, 2000.0}) {
        for (const PitchReading& reading : Readings(test::Background(3.0, rms, 5).samples)) {
            EXPECT_FALSE(reading.hasPitch) << "noise rms " << rms;
            EXPECT_EQ(reading.Current(), 0.0);
            EXPECT_EQ(reading.noteIndex, kNoNote);
            EXPECT_EQ(reading.deviationCents, 0.0);
        }
    }
}

// A reading the classic analysis gets wrong, and the precision analysis must read within 2 cents.
struct NoteCase {
    std::string name;
    PlayedNote note;
    int noteIndex;

    friend void PrintTo(const NoteCase& c, std::ostream* os) { *os << c.name; }
};

class HardNotes : public testing::TestWithParam<NoteCase> {};

TEST_P(HardNotes, ReadTheFundamental) {
    const NoteCase& c = GetParam();
    const std::vector<Heard> heard = NoteBlocks(c.note);
    ASSERT_FALSE(heard.empty());
    for (const Heard& h : heard) {
        ASSERT_TRUE(h.reading.hasPitch);
        EXPECT_EQ(h.reading.noteIndex, c.noteIndex);
        EXPECT_NEAR(CentsOff(h), 0.0, 2.0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Precision, HardNotes,
    testing::Values(
        // Strongest partial at magnitude 120: the classic comb counts nothing below 327.
        NoteCase{
            "QuietNote", {.hz = 293.0, .partials = {0.5, 1.0, 0.7, 0.4}, .strongest = 120.0}, 41},
        NoteCase{"ReedFifthStrongest",
                 {.hz = 350.0, .partials = {0.12, 0.18, 0.3, 0.55, 1.0, 0.6, 0.35, 0.2}},
                 44},
        NoteCase{"ReedSeventhStrongest",
                 {.hz = 440.0, .partials = {0.1, 0.12, 0.2, 0.3, 0.45, 0.7, 1.0, 0.5, 0.3}},
                 48}),
    [](const auto& info) { return info.param.name; });

TEST(PrecisionAnalysis, ALoneSineReadsWithinAThirdOfACent) {
    // A reference tone has no harmonics to even out where its one partial falls between the
    // frames' bins: interpolating the power there once read G3 2.5 cents flat.
    for (int semitones = -14; semitones <= 19; ++semitones) {
        const double hz = 440.0 * std::exp2((semitones + 0.033) / 12.0);
        const std::vector<std::int16_t> samples = test::SineSamples(hz, 4 * kBlockSamples, 10000);
        for (const PitchReading& reading : Readings(samples)) {
            ASSERT_TRUE(reading.hasPitch) << hz;
            EXPECT_NEAR(CentsBetween(reading.Current(), hz), 0.0, 0.35) << hz;
        }
    }
}

TEST(PrecisionAnalysis, WeakFundamentalIsRefinedFromItsHarmonics) {
    // At 1 % of the strongest partial and under 20 dB of noise, the fundamental on its own is
    // several cents off in some blocks; its harmonics put the reading within a cent.
    const PlayedNote note{.hz = 233.0, .partials = {0.01, 1.0, 0.8, 0.55, 0.4, 0.3}, .snrDb = 20.0};
    const test::Recording recording = test::Play(note, 0.25, 0.25, 1.0, 1);
    const std::vector<PitchReading> readings = Readings(recording.samples);
    auto transform = std::make_unique<BlockTransform>();
    auto block = std::make_unique<test::Block>();
    const int fundamentalBin =
        static_cast<int>(std::lround(note.hz * kTransformSize / kSampleRate));
    double worstAlone = 0.0;
    for (std::size_t b = 0; b < readings.size(); ++b) {
        if (recording.blockHz[b] <= 0.0)
            continue;
        EXPECT_NEAR(CentsBetween(readings[b].Current(), note.hz), 0.0, 1.0) << "block " << b;
        std::copy_n(recording.samples.begin() + b * kBlockSamples, kBlockSamples, block->begin());
        const auto alone = MeasurePartial(transform->Forward(*block), fundamentalBin, 3);
        ASSERT_TRUE(alone);
        worstAlone = std::max(
            worstAlone, std::abs(CentsBetween(alone->bin * kSampleRate / kTransformSize, note.hz)));
    }
    EXPECT_GT(worstAlone, 3.0);
}

TEST(PrecisionAnalysis, GlideIsFollowedBlockByBlock) {
    // A semitone per second: the partial's top moves 6 to 20 Hz within each block.
    for (double cents : {100.0, -100.0}) {
        const PlayedNote note{.hz = 587.0,
                              .partials = {0.55, 1.0, 0.75, 0.5, 0.4},
                              .glideCentsPerSecond = cents,
                              .seconds = 3.0};
        for (const Heard& h : NoteBlocks(note)) {
            ASSERT_TRUE(h.reading.hasPitch);
            EXPECT_NEAR(CentsOff(h), 0.0, 3.0) << "glide " << cents;
            EXPECT_EQ(h.reading.vibratoRateHz, 0.0);
        }
    }
}

TEST(PrecisionAnalysis, VibratoReadsTheBlockMeanWithRateAndWidth) {
    // The pitch heard is the mean over the block, which a block holding less than a cycle
    // places away from the vibrato's centre; rate and width need no sine: one vibrato here is
    // lopsided, its swing up short and steep.
    struct Case {
        double hz, rate, bend;
    };
    for (const Case& c : {Case{196.0, 5.0, 0.0}, Case{294.0, 5.5, 0.25}, Case{392.0, 4.0, 0.0},
                          Case{660.0, 6.0, 0.0}, Case{1320.0, 7.0, 0.25}}) {
        const PlayedNote note{.hz = c.hz,
                              .partials = {0.55, 1.0, 0.75, 0.5, 0.4},
                              .vibratoHz = c.rate,
                              .vibratoCents = 30.0,
                              .vibratoBend = c.bend};
        // The swing's true half-width, of the lopsided one too.
        double highest = -1e9, lowest = 1e9;
        for (double phase = 0.0; phase < 2.0 * std::numbers::pi; phase += 0.001) {
            const double v = 30.0 * (std::sin(phase) + c.bend * std::sin(2.0 * phase + 1.0));
            highest = std::max(highest, v);
            lowest = std::min(lowest, v);
        }
        const double width = (highest - lowest) / 2.0;
        const std::vector<Heard> heard = NoteBlocks(note);
        for (std::size_t b = 0; b < heard.size(); ++b) {
            const Heard& h = heard[b];
            ASSERT_TRUE(h.reading.hasPitch);
            EXPECT_NEAR(CentsOff(h), 0.0, 2.0) << c.hz;
            if (b == 0)
                continue;  // the first block of a note has no other to fill in from
            EXPECT_NEAR(h.reading.vibratoWidthCents, width, 0.2 * width) << c.hz << " block " << b;
            // A block holds less than a cycle: until the note has shown two turning points the
            // rate is an estimate; from then on it is measured between them.
            const double tolerance = b == 1 ? 0.35 : 0.05;
            EXPECT_NEAR(h.reading.vibratoRateHz, c.rate, tolerance * c.rate)
                << c.hz << " block " << b;
        }
    }
}

TEST(PrecisionAnalysis, VibratoCentreOverAWholeCycleLeansNowhere) {
    // Windows 93 ms apart, as the microphone is read. Each window's mean leans toward the part
    // of a slow or fast wide vibrato it caught; the centre over the last whole cycle does not,
    // lopsided or not.
    struct Case {
        double rate, cents, bend;
    };
    for (const Case& c : {Case{4.0, 30.0, 0.0}, Case{4.0, 30.0, 0.25}, Case{5.5, 20.0, 0.25},
                          Case{7.0, 40.0, 0.0}, Case{3.0, 40.0, 0.25}}) {
        const PlayedNote note{.hz = 293.66,
                              .partials = {0.55, 1.0, 0.75, 0.5, 0.4},
                              .vibratoHz = c.rate,
                              .vibratoCents = c.cents,
                              .vibratoBend = c.bend,
                              .seconds = 3.0};
        // The pitch heard over a cycle: the mean of its frequency.
        double ratios = 0.0;
        constexpr int kSteps = 10000;
        for (int i = 0; i < kSteps; ++i) {
            const double phase = 2.0 * std::numbers::pi * i / kSteps;
            ratios += std::exp2(c.cents * (std::sin(phase) + c.bend * std::sin(2.0 * phase + 1.0)) /
                                1200.0);
        }
        const double centreHz = note.hz * ratios / kSteps;
        const std::vector<PitchReading> readings =
            BlockAnalysis({.mode = AnalysisMode::Precision})
                .AnalyseHops(test::Play(note, 0.0, 0.0, 1.0, 2).samples, kFragmentSamples);
        double leanest = 0.0, worst = 0.0;
        int centres = 0;
        for (std::size_t i = 0; i < readings.size(); ++i) {
            const PitchReading& r = readings[i];
            const double ready =
                static_cast<double>(i * kFragmentSamples + kBlockSamples) / kSampleRate;
            ASSERT_TRUE(r.hasPitch);
            leanest = std::max(leanest, std::abs(CentsBetween(r.Current(), centreHz)));
            // Two tops and two bottoms have been seen once two and a half cycles have passed,
            // whatever the phase the note began in.
            if (ready < 2.5 / c.rate + 0.05)
                continue;
            ASSERT_TRUE(r.hasVibratoCentre) << c.rate << " Hz at " << ready << " s";
            ++centres;
            const double shownHz =
                r.Current() * std::exp2((r.vibratoCentreCents - r.deviationCents) / 1200.0);
            worst = std::max(worst, std::abs(CentsBetween(shownHz, centreHz)));
            EXPECT_NEAR(CentsBetween(shownHz, centreHz), 0.0, 1.0)
                << c.rate << " Hz, " << c.cents << " cents, bend " << c.bend << " at " << ready
                << " s";
        }
        EXPECT_GT(centres, 20);
        std::printf(
            "%.1f Hz +-%.0f cents, bend %.2f: windows lean up to %.2f cents, centres "
            "up to %.2f\n",
            c.rate, c.cents, c.bend, leanest, worst);
    }
}

TEST(PrecisionAnalysis, SlowNarrowVibratoOutlastsAWindowThatLooksLikeAGlide) {
    // Less than a cycle of 4 Hz, 10 cents either side, can lie close to a line; such a window
    // does not drop the vibrato (its band and rate) from the meter.
    const PlayedNote note{.hz = 293.66,
                          .partials = {0.55, 1.0, 0.75, 0.5, 0.4},
                          .vibratoHz = 4.0,
                          .vibratoCents = 10.0,
                          .seconds = 3.0};
    const std::vector<PitchReading> readings =
        BlockAnalysis({.mode = AnalysisMode::Precision})
            .AnalyseHops(test::Play(note, 0.0, 0.0, 1.0, 2).samples, kFragmentSamples);
    for (std::size_t i = 0; i < readings.size(); ++i) {
        const double ready =
            static_cast<double>(i * kFragmentSamples + kBlockSamples) / kSampleRate;
        if (ready < 0.75)
            continue;  // two turning points of a kind are known from about here on
        EXPECT_NEAR(readings[i].vibratoRateHz, 4.0, 0.2) << ready << " s";
        EXPECT_NEAR(readings[i].vibratoWidthCents, 10.0, 2.0) << ready << " s";
    }
}

TEST(PrecisionAnalysis, VibratoWidthThatGrowsIsFollowed) {
    // From 10 to 50 cents either side over four seconds.
    const PlayedNote note{.hz = 392.0,
                          .partials = {0.55, 1.0, 0.75, 0.5, 0.4},
                          .vibratoHz = 5.5,
                          .vibratoCents = 10.0,
                          .vibratoGrowth = 10.0,
                          .seconds = 4.0};
    const std::vector<Heard> heard = NoteBlocks(note);
    ASSERT_GT(heard.size(), 18u);
    double earlier = 0.0;
    for (std::size_t b = 1; b < heard.size(); ++b) {
        const double seconds = (b + 1.0) * kBlockSamples / kSampleRate;  // the block's end
        EXPECT_NEAR(CentsOff(heard[b]), 0.0, 3.0) << "block " << b;
        EXPECT_NEAR(heard[b].reading.vibratoWidthCents, 10.0 + 10.0 * seconds,
                    0.25 * 10.0 * (1.0 + seconds))
            << "block " << b;
        if (b % 5 == 0) {
            EXPECT_GT(heard[b].reading.vibratoWidthCents, earlier);
            earlier = heard[b].reading.vibratoWidthCents;
        }
    }
}

TEST(PrecisionAnalysis, OverlappingWindowsFollowANoteChangeWithinAQuarterSecond) {
    // D4 then E4 a tone higher, 12 cents sharp, analysed after every fragment as the microphone
    // is read, the change falling anywhere between two windows' starts. A reading is ready when its
    // window (186 ms) ends; the first within 3 cents of E4 must be ready within a quarter of a
    // second of the change, and every later one too. Before the change the needle stands still:
    // the readings of the steady D4 stay within a cent of it.
    for (const std::size_t offset : {0, 256, 512, 768}) {
        const std::size_t change = 7 * kBlockSamples + offset;
        const double changeAt = static_cast<double>(change) / kSampleRate;
        const PlayedNote d4{
            .hz = 293.66, .partials = {0.55, 1.0, 0.75, 0.5, 0.4}, .seconds = changeAt};
        const PlayedNote e4{.hz = 329.63 * std::exp2(12.0 / 1200.0),
                            .partials = {0.55, 1.0, 0.75, 0.5, 0.4},
                            .seconds = 1.0};
        std::vector<std::int16_t> samples = test::Play(d4, 0.0, 0.0, 1.0, 3).samples;
        // Seconds to samples may round a sample short.
        ASSERT_NEAR(static_cast<double>(samples.size()), static_cast<double>(change), 1.0);
        samples.resize(change, samples.back());
        const std::vector<std::int16_t> after = test::Play(e4, 0.0, 0.0, 1.0, 4).samples;
        samples.insert(samples.end(), after.begin(), after.end());

        const std::vector<PitchReading> readings =
            BlockAnalysis({.mode = AnalysisMode::Precision}).AnalyseHops(samples, kFragmentSamples);
        double firstNear = 1e9;
        for (std::size_t i = 0; i < readings.size(); ++i) {
            const double start = static_cast<double>(i * kFragmentSamples) / kSampleRate;
            const double ready = start + static_cast<double>(kBlockSamples) / kSampleRate;
            const PitchReading& r = readings[i];
            ASSERT_TRUE(r.hasPitch) << start;
            if (ready <= changeAt) {
                EXPECT_NEAR(CentsBetween(r.Current(), d4.hz), 0.0, 1.0) << start;
            } else if (ready > changeAt + 0.25) {
                EXPECT_NEAR(CentsBetween(r.Current(), e4.hz), 0.0, 3.0) << start;
            }
            if (std::abs(CentsBetween(r.Current(), e4.hz)) <= 3.0)
                firstNear = std::min(firstNear, ready);
        }
        std::printf("change %zu samples into a window: E4 within 3 cents after %.0f ms\n", offset,
                    1000.0 * (firstNear - changeAt));
        EXPECT_LE(firstNear - changeAt, 0.25) << "change " << offset << " samples into a window";
    }
}

// A change of note played legato, analysed after every fragment as the microphone is read: what
// each reading says while the window holds both notes, and when the new one is read and stays.
struct NoteChange {
    std::string name;
    double fromHz, toHz;
    double amplitude = 8000.0;
    double noiseRms = 0.0;

    friend void PrintTo(const NoteChange& c, std::ostream* os) { *os << c.name; }
};

struct ChangeHeard {
    // From the change to the first reading within 3 cents of the new note that every later one
    // keeps to.
    double settledSeconds = 1e9;
    // The farthest a reading lay from both notes while the window held both.
    double astrayCents = 0.0;
};

ChangeHeard HearChange(const NoteChange& c, double offsetSeconds) {
    const test::MelodyTake take =
        test::PlayMelody({{.hz = c.fromHz, .seconds = 1.0 + offsetSeconds}, {.hz = c.toHz}},
                         {0.55, 1.0, 0.75, 0.5, 0.4, 0.3, 0.22}, c.amplitude, 0.3, 0.0, c.noiseRms);
    const double change = take.notes[1].onsetSeconds;
    const double oldHz = take.notes[0].hz, newHz = take.notes[1].hz;
    const std::vector<PitchReading> readings = BlockAnalysis({.mode = AnalysisMode::Precision})
                                                   .AnalyseHops(take.samples, kFragmentSamples);
    ChangeHeard heard;
    for (std::size_t i = 0; i < readings.size(); ++i) {
        const double ready =
            static_cast<double>(i * kFragmentSamples + kBlockSamples) / kSampleRate;
        if (ready <= change || ready > take.notes[1].endSeconds)
            continue;
        const PitchReading& r = readings[i];
        const double fromNew = r.hasPitch ? std::abs(CentsBetween(r.Current(), newHz)) : 1e9;
        const double fromOld = r.hasPitch ? std::abs(CentsBetween(r.Current(), oldHz)) : 1e9;
        if (ready < change + kBlockSeconds)
            heard.astrayCents = std::max(heard.astrayCents, std::min(fromNew, fromOld));
        if (fromNew > 3.0)
            heard.settledSeconds = 1e9;
        else if (heard.settledSeconds > 1e8)
            heard.settledSeconds = ready - change;
    }
    return heard;
}

class NoteChanges : public testing::TestWithParam<NoteChange> {};

TEST_P(NoteChanges, TheNewNoteIsReadOnceItLeadsTheWindowAndNothingBetween) {
    // A steady note is read from the part of the window it holds: the readings go from the old
    // note to the new with none between (the first window to hear the new one leans by up to
    // a few cents), the new one within 3 cents once it holds some 60 % of the window, wherever
    // the change falls between two windows' starts.
    const NoteChange& c = GetParam();
    for (const double offset : {0.0, 0.006, 0.012, 0.018}) {
        const ChangeHeard heard = HearChange(c, offset);
        std::printf(
            "%s, change %.0f ms into a fragment: within 3 cents after %.0f ms, astray up "
            "to %.1f cents\n",
            c.name.c_str(), 1000.0 * offset, 1000.0 * heard.settledSeconds, heard.astrayCents);
        EXPECT_LE(heard.settledSeconds, 0.14) << offset;
        EXPECT_LE(heard.astrayCents, 4.0) << offset;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Precision, NoteChanges,
    testing::Values(NoteChange{"SemitoneUpA3", 220.0, 233.08},
                    NoteChange{"ToneUpD4", 293.66, 329.63},
                    NoteChange{"MinorThirdDownF4", 349.23, 293.66},
                    NoteChange{"MajorThirdUpA4", 440.0, 554.37},  // its 4th harmonic is A4's 5th
                    NoteChange{"SemitoneDownE5", 659.26, 622.25, 8000.0, 150.0},
                    NoteChange{"ToneDownE6Soft", 1318.51, 1174.66, 300.0}),
    [](const auto& info) { return info.param.name; });

TEST(PrecisionAnalysis, SoftNoteHeldForAMinuteKeepsItsOctave) {
    // Fundamental below the floor's learning limit (655), octave above it: the classic floor
    // learns the fundamental away and the reading climbs an octave.
    const test::Block soft = test::HarmonicTone(293.66, {500, 900, 400});
    const int passes = static_cast<int>(60.0 * kSampleRate / kBlockSamples);
    const NoteTable notes;
    for (AnalysisMode mode : {AnalysisMode::Classic, AnalysisMode::Precision}) {
        auto analysis = std::make_unique<WindowAnalysis>(mode);
        int d4 = 0, last = kNoNote;
        for (int pass = 0; pass < passes; ++pass) {
            last = analysis->Analyse(soft, pass * kBlockSamples, notes).reading.noteIndex;
            d4 += last == 41;
        }
        if (mode == AnalysisMode::Classic)
            EXPECT_EQ(last, 53);  // the fixture shows the fault
        else
            EXPECT_EQ(d4, passes);
    }
}

// A fast glide smears the partial over tens of hertz; its top, the pitch at the block's middle,
// may lie well away from the strongest bin of the unwindowed spectrum.
TEST(PrecisionAnalysis, PartialSearchClimbsPastFourHertzUpToForty) {
    auto transform = std::make_unique<BlockTransform>();
    const double middle = 2000.0, sweep = 60.0;  // Hz, over the block
    const std::vector<std::int16_t> sweeping =
        test::MovingTone([&](double t) { return middle + sweep * (t / kBlockSeconds - 0.5); },
                         [](double) { return 0.0; }, kBlockSamples, test::Harmonics({5000.0}));
    test::Block chirp{};
    std::copy(sweeping.begin(), sweeping.end(), chirp.begin());
    const auto bins = transform->Forward(chirp);
    auto binOf = [](double hz) {
        return static_cast<int>(std::lround(hz * kTransformSize / kSampleRate));
    };
    const int reach = binOf(40.0);
    for (double offset : {-25.0, -10.0, 6.0, 20.0}) {
        const auto found = MeasurePartial(bins, binOf(middle + offset), reach);
        ASSERT_TRUE(found) << offset;
        EXPECT_NEAR(found->bin * kSampleRate / kTransformSize, middle, 0.5) << offset;
    }
    EXPECT_FALSE(MeasurePartial(bins, binOf(middle + 10.0), binOf(5.0)));
}

}  // namespace
}  // namespace tonvara
