// A note played against the program's drone: with the drone's frequency known, every block reads
// the played note, at every interval from it, also in unison; the drone alone reads as the drone.
#include "analysis/drone_filter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "analysis/block_analysis.h"
#include "music/note_table.h"
#include "played_notes.h"
#include "tests/support/room_signals.h"
#include "tests/support/test_signals.h"

namespace tonvara {
namespace {

// Mix makes exactly this many whole blocks, so the analysis must return this many readings.
constexpr int kBlocks = 8;

// The drone's own tone (fundamental 0.4, octave 0.5, twelfth 0.1) and a bowed-like played note
// (six falling harmonics), each scaled to the same RMS, summed as a sink would mix them.
std::vector<std::int16_t> Mix(double droneHz, double playedHz, double droneLevel,
                              double playedLevel) {
    // Each partial's amplitude, scaled so that the tone's RMS is `level`.
    auto scaled = [](std::initializer_list<double> amplitudes, double level, double phaseStep,
                     double phase) {
        double sum = 0.0;
        for (double a : amplitudes)
            sum += a * a / 2.0;
        std::vector<test::Partial> partials;
        int h = 1;
        for (double a : amplitudes) {
            partials.push_back({h, level * a / std::sqrt(sum), phase});
            ++h;
            phase += phaseStep;
        }
        return partials;
    };
    const auto drone = scaled({0.4, 0.5, 0.1}, droneLevel, 0.0, 0.0);
    const auto played = scaled({1.0, 0.7, 0.5, 0.35, 0.25, 0.15}, playedLevel, 0.7, 0.3);
    std::vector<std::int16_t> samples(kBlocks * kBlockSamples);
    for (std::size_t n = 0; n < samples.size(); ++n) {
        const double t = static_cast<double>(n) / kSampleRate;
        samples[n] = test::ToSample(test::PartialsAt(drone, droneHz * t) +
                                    test::PartialsAt(played, playedHz * t));
    }
    return samples;
}

TEST(DroneFilter, APlayedNoteIsReadInEveryBlockWithTheDroneSounding) {
    const NoteTable table;
    const struct {
        const char* what;
        int drone, played;  // note indices
        double detune;      // cents of the played note
    } cases[] = {
        {"#F4 over a D4 drone", 41, 45, 0.0},
        {"a sharp #F4 over a D4 drone", 41, 45, 12.0},
        {"a flat E4 over a D4 drone", 41, 43, -9.0},
        {"A4, the fifth, over a D4 drone", 41, 48, 2.0},
        {"#C4 a semitone below a D4 drone", 41, 40, 0.0},
        {"B3 over the zhonghu's G3 drone", 34, 38, -14.0},
        {"D5 over a D3 drone", 29, 53, 5.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const double droneHz = table.NoteFrequency(c.drone);
        const double playedHz = ShiftByCents(table.NoteFrequency(c.played), c.detune);
        const auto readings =
            AnalyseBlocks(Mix(droneHz, playedHz, 6000.0, 6000.0), {.droneHz = droneHz});
        ASSERT_EQ(readings.size(), static_cast<std::size_t>(kBlocks));
        for (std::size_t b = 0; b < readings.size(); ++b) {
            EXPECT_EQ(readings[b].noteIndex, c.played) << "block " << b;
            EXPECT_NEAR(CentsBetween(readings[b].Current(), playedHz), 0.0, 1.0) << "block " << b;
            EXPECT_FALSE(readings[b].heardOwnSound) << "block " << b << ": the player's note";
        }
    }
}

// Read as itself, the drone alone is the program's own note, not the player's; a drone the
// program does not know of (another instrument's) is a note like any other.
TEST(DroneFilter, TheDroneAloneOrUnknownIsReadAsItself) {
    const NoteTable table;
    const double d4 = table.NoteFrequency(41);
    for (const double droneHz : {d4, 0.0}) {
        const auto readings = AnalyseBlocks(Mix(d4, 100.0, 8000.0, 0.0), {.droneHz = droneHz});
        for (std::size_t b = 0; b < readings.size(); ++b) {
            EXPECT_EQ(readings[b].noteIndex, 41) << "block " << b << " drone " << droneHz;
            EXPECT_NEAR(readings[b].deviationCents, 0.0, 1.0) << "block " << b;
            EXPECT_EQ(readings[b].heardOwnSound, droneHz > 0.0) << "block " << b;
        }
    }
}

TEST(DroneFilter, LeavesABlockWithoutAPlayedNoteWhole) {
    DroneFilter filter;
    std::vector<double> block(kBlockSamples);
    const test::Block sine = test::Sine(220.0, 9000.0);
    for (std::size_t n = 0; n < kBlockSamples; ++n)
        block[n] = sine[n] + (n % 7 == 0 ? 20.0 : 0.0);
    const std::vector<double> before = block;
    EXPECT_FALSE(filter.Remove(220.0, 0, std::span<double, kBlockSamples>(block)));
    EXPECT_EQ(block, before);
}

// A bowed-like note `interval` semitones and `detune` cents above a D4 drone heard from 1 s
// before it (its fade-in and all), the drone `db` against the note; and the same note alone.
struct OverDrone {
    std::vector<std::int16_t> mix, alone;
    std::vector<double> blockHz;
};
// clockPpm: how far the drone's clock runs off the microphone's (another sound card's).
OverDrone PlayOverDrone(double droneHz, int interval, double detune, double db, double leadSeconds,
                        double vibratoCents = 0.0, double clockPpm = 0.0) {
    const test::PlayedNote note{.hz = droneHz * std::exp2(interval / 12.0 + detune / 1200.0),
                                .partials = {0.55, 1.0, 0.75, 0.5, 0.4, 0.3, 0.22, 0.15, 0.1, 0.07},
                                .strongest = 7000.0,
                                .vibratoHz = vibratoCents > 0.0 ? 5.5 : 0.0,
                                .vibratoCents = vibratoCents,
                                .swell = 0.1,
                                .seconds = 2.0};
    const test::Recording recording = test::Play(
        note, leadSeconds, 0.3, 1.0, static_cast<unsigned>(interval * 100 + 20 + detune));
    std::vector<double> mix = test::ToDoubles(recording.samples);
    const auto lead = static_cast<std::size_t>(leadSeconds * kSampleRate);
    const double noteRms = test::Rms(
        std::span(mix).subspan(lead, static_cast<std::size_t>(note.seconds * kSampleRate)));
    const std::vector<double> drone =
        test::DroneSound(droneHz * (1.0 + clockPpm * 1e-6), mix.size(), 10000.0);
    test::MixAt(mix, drone, test::Rms(std::span(drone).subspan(mix.size() / 2)), db, noteRms);
    return {test::Quantise(mix), recording.samples, recording.blockHz};
}

// The mean over the note's blocks of what the mixture reads against what the note alone reads.
double MeanPull(const OverDrone& played, const std::vector<PitchReading>& mix,
                const std::vector<PitchReading>& alone) {
    double sum = 0.0;
    int n = 0;
    for (std::size_t b = 0; b < played.blockHz.size(); ++b) {
        if (played.blockHz[b] <= 0.0)
            continue;
        sum += CentsBetween(mix[b].Current(), alone[b].Current());
        ++n;
    }
    return n ? sum / n : 0.0;
}

TEST(DroneFilter, EveryIntervalAndDetuneReadsTheNoteNotTheDrone) {
    const double d4 = NoteTable().NoteFrequency(41);
    for (int interval = 0; interval <= 12; ++interval) {
        for (const double detune : {-20.0, -5.0, 0.0, 5.0, 20.0}) {
            SCOPED_TRACE(testing::Message()
                         << "+" << interval << " semitones " << detune << " cents");
            const OverDrone played = PlayOverDrone(d4, interval, detune, -6.0, 1.0);
            const auto mix =
                AnalyseBlocks(played.mix, {.mode = AnalysisMode::Precision, .droneHz = d4});
            for (std::size_t b = 0; b < played.blockHz.size(); ++b) {
                if (played.blockHz[b] <= 0.0)
                    continue;
                ASSERT_TRUE(mix[b].hasPitch) << "block " << b;
                EXPECT_NEAR(CentsBetween(mix[b].Current(), played.blockHz[b]), 0.0, 10.0)
                    << "block " << b;
            }
            // Where the note's fundamental lies on one of the drone's partials, a few cents off
            // it, the drone may pull it by no more than a cent.
            if ((interval == 0 || interval == 12) && std::abs(detune) >= 5.0) {
                const auto alone = AnalyseBlocks(played.alone, {.mode = AnalysisMode::Precision});
                EXPECT_LE(std::abs(MeanPull(played, mix, alone)), 1.0);
            }
        }
    }
}

TEST(DroneFilter, AUnisonAsLoudAsTheDroneIsPulledLessThanTwoCents) {
    // Also read window by window as the window reads them, and on a hop that splits the
    // filter's chunks; also a vibrato about the drone's pitch, and a G3 drone (zhonghu).
    const NoteTable table;
    const struct {
        double droneHz;
        double detune, vibrato;
        std::size_t hop;
    } cases[] = {
        {table.NoteFrequency(41), 5.0, 0.0, kBlockSamples},
        {table.NoteFrequency(41), -8.0, 0.0, kBlockSamples / 2},
        {table.NoteFrequency(41), 10.0, 20.0, 1000},
        {table.NoteFrequency(34), -5.0, 0.0, kBlockSamples / 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.droneHz << " Hz " << c.detune << " cents hop " << c.hop);
        const OverDrone played = PlayOverDrone(c.droneHz, 0, c.detune, 0.0, 1.0, c.vibrato);
        const auto mix = BlockAnalysis({.mode = AnalysisMode::Precision, .droneHz = c.droneHz})
                             .AnalyseHops(played.mix, c.hop);
        const auto alone =
            BlockAnalysis({.mode = AnalysisMode::Precision}).AnalyseHops(played.alone, c.hop);
        // The hops' windows that lie wholly in the note.
        double sum = 0.0;
        int n = 0;
        for (std::size_t w = 0; w < mix.size(); ++w) {
            const std::size_t first = w * c.hop / kBlockSamples;
            const std::size_t last = (w * c.hop + kBlockSamples - 1) / kBlockSamples;
            if (last >= played.blockHz.size() || played.blockHz[first] <= 0.0 ||
                played.blockHz[last] <= 0.0)
                continue;
            ASSERT_TRUE(mix[w].hasPitch) << "window " << w;
            sum += CentsBetween(mix[w].Current(), alone[w].Current());
            ++n;
        }
        ASSERT_GT(n, 5);
        EXPECT_LE(std::abs(sum / n), 2.0);
    }
}

TEST(DroneFilter, ADroneOnAnotherClockIsFollowed) {
    // A loudspeaker on another sound card: 300 ppm off, its phase moves 32 degrees a second
    // at D4, and the drone has sounded alone for 6 s, almost all the measured time.
    const double d4 = NoteTable().NoteFrequency(41);
    for (const auto& [interval, detune] : {std::pair{0, 8.0}, {4, 0.0}, {7, -3.0}, {12, 5.0}}) {
        SCOPED_TRACE(testing::Message() << "+" << interval << " semitones");
        const OverDrone played = PlayOverDrone(d4, interval, detune, -6.0, 6.0, 0.0, 300.0);
        const auto mix =
            AnalyseBlocks(played.mix, {.mode = AnalysisMode::Precision, .droneHz = d4});
        for (std::size_t b = 0; b < played.blockHz.size(); ++b) {
            if (played.blockHz[b] > 0.0) {
                EXPECT_NEAR(CentsBetween(mix[b].Current(), played.blockHz[b]), 0.0, 3.0)
                    << "block " << b;
            }
        }
    }
}

TEST(DroneFilter, ANoteFromTheDronesFirstMomentIsReadAtTheFifthAndOctave) {
    // No pause to hear the drone alone in: the drone is measured under the note.
    const double d3 = NoteTable().NoteFrequency(29);
    for (const int interval : {7, 12, 19, 24}) {
        SCOPED_TRACE(testing::Message() << "+" << interval << " semitones");
        const OverDrone played = PlayOverDrone(d3, interval, 12.0, 0.0, 0.2);
        const auto mix =
            AnalyseBlocks(played.mix, {.mode = AnalysisMode::Precision, .droneHz = d3});
        for (std::size_t b = 0; b < played.blockHz.size(); ++b) {
            if (played.blockHz[b] > 0.0) {
                EXPECT_NEAR(CentsBetween(mix[b].Current(), played.blockHz[b]), 0.0, 10.0)
                    << "block " << b;
            }
        }
    }
}

}  // namespace
}  // namespace tonvara
