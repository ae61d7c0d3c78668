// The metronome's click rings for some 20 ms at a pitch of its own (about F3): on its own it is
// no note, at any tempo and wherever it falls in the window; a note that begins just after a
// click is read as that note.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "analysis/block_analysis.h"
#include "metronome/click_sound.h"
#include "music/note_table.h"
#include "played_notes.h"
#include "tests/support/room_signals.h"

namespace tonvara {
namespace {

// The click every `beatSeconds` from sample `first` on, its loudest sample at `peak`, into `into`.
void AddClicks(std::vector<double>& into, std::size_t first, double beatSeconds, double peak) {
    const auto loudest = std::abs(*std::ranges::max_element(
        kClickSound, [](std::int16_t a, std::int16_t b) { return std::abs(a) < std::abs(b); }));
    const auto beat = static_cast<std::size_t>(beatSeconds * kSampleRate);
    for (std::size_t at = first; at < into.size(); at += beat)
        for (std::size_t n = 0; n < kClickSound.size() && at + n < into.size(); ++n)
            into[at + n] += peak * kClickSound[n] / loudest;
}

TEST(MetronomeClick, AloneIsNoNoteAtAnyTempoOrPlaceInTheWindow) {
    for (const double bpm : {60.0, 100.0, 140.0, 200.0}) {
        for (const double backgroundRms : {0.0, 30.0}) {
            SCOPED_TRACE(testing::Message() << bpm << " bpm, background " << backgroundRms);
            std::vector<double> sound =
                test::ToDoubles(test::Background(4.0, backgroundRms, 3).samples);
            // Off the window's grid, so the clicks fall at every place in the windows.
            AddClicks(sound, 777, 60.0 / bpm, 20000.0);
            const std::vector<PitchReading> readings =
                BlockAnalysis({.mode = AnalysisMode::Precision})
                    .AnalyseHops(test::Quantise(sound), 1024);
            for (std::size_t w = 0; w < readings.size(); ++w)
                EXPECT_FALSE(readings[w].hasPitch)
                    << "window " << w << " reads " << readings[w].Current() << " Hz";
        }
    }
}

TEST(MetronomeClick, ANoteJustAfterAClickIsReadAsTheNote) {
    const double a4 = NoteTable().NoteFrequency(48);
    const test::Recording note = test::Play(
        {.hz = a4, .partials = {1.0, 0.6, 0.4, 0.3}, .strongest = 6000.0, .seconds = 1.5}, 1.0, 0.3,
        0.0, 4);
    std::vector<double> sound = test::ToDoubles(note.samples);
    // One click 30 ms before the note begins.
    AddClicks(sound, 44100 - 1323, 10.0, 20000.0);
    const std::vector<PitchReading> readings =
        BlockAnalysis({.mode = AnalysisMode::Precision}).AnalyseHops(test::Quantise(sound), 1024);
    // The windows wholly in the note.
    for (std::size_t w = 44100 / 1024 + 1; (w * 1024 + kBlockSamples) < 44100 + 1.5 * 44100; ++w) {
        ASSERT_TRUE(readings[w].hasPitch) << "window " << w;
        EXPECT_NEAR(CentsBetween(readings[w].Current(), a4), 0.0, 3.0) << "window " << w;
    }
}

}  // namespace
}  // namespace tonvara
