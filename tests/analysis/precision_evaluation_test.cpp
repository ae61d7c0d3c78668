// Measures both analysis modes on a generated set of erhu and zhonghu recordings and holds the
// precision analysis to its targets. Prints the figures of both modes.
//
// The set: notes from G3 to A6, detuned by up to 45 cents, with bowed, bright, weak-fundamental
// and reed-like spectra (the strongest partial below C8, the top of the analysed range), each
// steady, with a 5-7 Hz vibrato of +-30 cents, gliding a semitone per second up or down, under
// white noise at 20 dB SNR, or quiet (strongest partial 50-300); the bow's loudness swells slowly
// and, with vibrato, in step with it; each note lies between stretches of silence or room noise.
// And recordings with no note at all: digital silence, room noise and loud white noise.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "analysis/block_analysis.h"
#include "music/note_table.h"
#include "played_notes.h"

namespace tonvara {
namespace {

using test::PlayedNote;
using test::Recording;

struct Spectrum {
    const char* name;
    std::vector<double> partials;
    double highestHz;  // keeps the strongest partial below C8, where the analysis looks
};

const std::vector<Spectrum>& Spectra() {
    static const std::vector<Spectrum> spectra = {
        {"bowed", {0.55, 1.0, 0.75, 0.5, 0.4, 0.3, 0.22, 0.15, 0.1, 0.07}, 1760.0},
        {"bright", {1.0, 0.8, 0.6, 0.45, 0.35, 0.25, 0.2, 0.15}, 1760.0},
        {"weak fundamental", {0.06, 1.0, 0.8, 0.55, 0.4, 0.3, 0.2, 0.12}, 1760.0},
        {"faint fundamental", {0.02, 0.7, 1.0, 0.6, 0.45, 0.3, 0.2}, 1320.0},
        {"reed, 5th strongest", {0.12, 0.18, 0.3, 0.55, 1.0, 0.6, 0.35, 0.2}, 800.0},
        {"reed, 7th strongest", {0.1, 0.12, 0.2, 0.3, 0.45, 0.7, 1.0, 0.5, 0.3}, 590.0},
    };
    return spectra;
}

enum class Playing {
    Steady,
    Vibrato,
    GlideUp,
    GlideDown,
    Noisy,
    NoisyVibrato,
    Quiet,
    QuietVibrato
};
constexpr Playing kPlayings[] = {Playing::Steady,    Playing::Vibrato,     Playing::GlideUp,
                                 Playing::GlideDown, Playing::Noisy,       Playing::NoisyVibrato,
                                 Playing::Quiet,     Playing::QuietVibrato};

bool HasVibrato(Playing p) {
    return p == Playing::Vibrato || p == Playing::NoisyVibrato || p == Playing::QuietVibrato;
}

struct Take {
    Recording recording;
    bool moving = false;  // a vibrato or a glide
};

std::vector<Take> EvaluationSet() {
    std::vector<Take> takes;
    std::mt19937 random(2024);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const double lowest = 196.0;  // G3, up to A6 where the spectrum allows
    unsigned seed = 1;
    for (const Spectrum& spectrum : Spectra()) {
        for (Playing playing : kPlayings) {
            for (int i = 0; i < 4; ++i) {
                PlayedNote note;
                note.partials = spectrum.partials;
                note.hz = lowest * std::pow(spectrum.highestHz / lowest, unit(random)) *
                          std::exp2((unit(random) - 0.5) * 90.0 / 1200.0);
                note.seconds = 2.5;
                note.strongest = 2000.0 + 10000.0 * unit(random);
                note.swell = 0.2 * unit(random);
                double background = 3.0 * unit(random);
                if (HasVibrato(playing)) {
                    note.vibratoHz = 5.0 + 2.0 * unit(random);
                    note.vibratoCents = 30.0;
                    note.tremolo = 0.15 * unit(random);
                }
                if (playing == Playing::GlideUp)
                    note.glideCentsPerSecond = 100.0;
                if (playing == Playing::GlideDown)
                    note.glideCentsPerSecond = -100.0;
                if (playing == Playing::Noisy || playing == Playing::NoisyVibrato)
                    note.snrDb = 20.0;
                if (playing == Playing::Quiet || playing == Playing::QuietVibrato) {
                    note.strongest = 50.0 + 250.0 * unit(random);
                    background = 0.5 * unit(random);
                }
                takes.push_back({test::Play(note, 0.3 + 0.5 * unit(random),
                                            0.3 + 0.3 * unit(random), background, seed++),
                                 HasVibrato(playing) || note.glideCentsPerSecond != 0.0});
            }
        }
    }
    for (double rms : {0.0, 0.5, 3.0, 10.0, 30.0, 300.0, 1000.0, 3000.0})
        takes.push_back({test::Background(4.0, rms, seed++), false});
    return takes;
}

struct Figures {
    int voiced = 0, within50 = 0, within10 = 0, within5 = 0, octaveErrors = 0, otherNotes = 0;
    int unvoiced = 0, unvoicedReadings = 0;
    int movingBlocks = 0, movingWithin5 = 0;
    double Percent(int n, int of) const { return of ? 100.0 * n / of : 0.0; }
};

Figures Measure(const std::vector<Take>& takes, AnalysisMode mode) {
    Figures figures;
    for (const Take& take : takes) {
        const Recording& r = take.recording;
        // A fresh analysis, noise floor and all, per recording.
        const std::vector<PitchReading> readings = AnalyseBlocks(r.samples, {.mode = mode});
        for (std::size_t b = 0; b < r.blockHz.size(); ++b) {
            const PitchReading& reading = readings[b];
            const double truth = r.blockHz[b];
            if (truth == 0.0) {
                ++figures.unvoiced;
                figures.unvoicedReadings += reading.hasPitch;
                continue;
            }
            if (truth < 0.0)
                continue;  // the note starts or ends inside this block
            ++figures.voiced;
            if (!reading.hasPitch)
                continue;
            const double error = std::abs(CentsBetween(reading.Current(), truth));
            figures.within50 += error <= 50.0;
            figures.within10 += error <= 10.0;
            figures.within5 += error <= 5.0;
            const double octaves = std::round(error / 1200.0);
            if (error > 50.0 && octaves >= 1.0 && std::abs(error - 1200.0 * octaves) <= 50.0)
                ++figures.octaveErrors;
            else if (error > 50.0)
                ++figures.otherNotes;
            if (take.moving) {
                ++figures.movingBlocks;
                figures.movingWithin5 += error <= 5.0;
            }
        }
    }
    return figures;
}

TEST(PrecisionEvaluation, MeetsTheTargetsOnTheGeneratedSet) {
    const std::vector<Take> takes = EvaluationSet();
    const Figures classic = Measure(takes, AnalysisMode::Classic);
    const Figures precision = Measure(takes, AnalysisMode::Precision);

    auto row = [&](const char* what, int Figures::*n, int Figures::*of) {
        std::printf("%-42s %8.2f %% %8.2f %%\n", what, classic.Percent(classic.*n, classic.*of),
                    precision.Percent(precision.*n, precision.*of));
    };
    std::printf("%-42s %10s %10s\n", "", "classic", "precision");
    std::printf("%-42s %10d %10d\n", "voiced blocks", classic.voiced, precision.voiced);
    row("voiced blocks within 50 cents", &Figures::within50, &Figures::voiced);
    row("voiced blocks within 10 cents", &Figures::within10, &Figures::voiced);
    row("voiced blocks within 5 cents", &Figures::within5, &Figures::voiced);
    row("octave errors", &Figures::octaveErrors, &Figures::voiced);
    row("other wrong notes", &Figures::otherNotes, &Figures::voiced);
    std::printf("%-42s %10d %10d\n", "unvoiced blocks", classic.unvoiced, precision.unvoiced);
    row("readings in silence or noise", &Figures::unvoicedReadings, &Figures::unvoiced);
    std::printf("%-42s %10d %10d\n", "vibrato and glide blocks", classic.movingBlocks,
                precision.movingBlocks);
    row("vibrato and glide within 5 cents", &Figures::movingWithin5, &Figures::movingBlocks);

    const Figures& p = precision;
    EXPECT_GE(p.Percent(p.within50, p.voiced), 99.5);
    EXPECT_GE(p.Percent(p.within10, p.voiced), 99.0);
    EXPECT_GE(p.Percent(p.within5, p.voiced), 97.0);
    EXPECT_LT(p.Percent(p.octaveErrors, p.voiced), 0.5);
    EXPECT_LT(p.Percent(p.unvoicedReadings, p.unvoiced), 1.0);
    EXPECT_GE(p.Percent(p.movingWithin5, p.movingBlocks), 97.0);
}

}  // namespace
}  // namespace tonvara
