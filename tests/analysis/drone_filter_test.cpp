// A note played against the program's drone, mixed at equal loudness: with the drone's
// frequency known, every block reads the played note; the drone alone reads as the drone.
#include "analysis/drone_filter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "analysis/block_analysis.h"
#include "music/note_table.h"
#include "tests/support/test_signals.h"

namespace tonvara {
namespace {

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
        }
    }
}

TEST(DroneFilter, TheDroneAloneOrUnknownIsReadAsItself) {
    const NoteTable table;
    const double d4 = table.NoteFrequency(41);
    for (const double droneHz : {d4, 0.0}) {
        const auto readings = AnalyseBlocks(Mix(d4, 100.0, 8000.0, 0.0), {.droneHz = droneHz});
        for (std::size_t b = 0; b < readings.size(); ++b) {
            EXPECT_EQ(readings[b].noteIndex, 41) << "block " << b << " drone " << droneHz;
            EXPECT_NEAR(readings[b].deviationCents, 0.0, 1.0) << "block " << b;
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
    EXPECT_FALSE(filter.Remove(220.0, std::span<double, kBlockSamples>(block)));
    EXPECT_EQ(block, before);
}

}  // namespace
}  // namespace tonvara
