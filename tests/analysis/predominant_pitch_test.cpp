// Whose pitch the precision analysis reads when more than the player sounds: over a chord and a
// bass line it reads the player, never a note nobody plays; below its floor, nothing.

#include "analysis/predominant_pitch.h"

#include <gtest/gtest.h>

#include <cmath>
#include <span>
#include <vector>

#include "analysis/block_analysis.h"
#include "music/note_table.h"
#include "played_notes.h"
#include "tests/support/room_signals.h"
#include "tests/support/test_signals.h"

namespace tonvara {
namespace {

// The RMS span in the first test, samples 11025 to 99225, is this length after Player's
// quarter-second lead at 44100 Hz; changing either means changing those numbers too.
constexpr double kHeldSeconds = 2.0;

// The second partial is the strongest, so even alone the note tempts the analysis to read an
// octave too high.
test::Recording Player(double hz, bool vibrato, unsigned seed) {
    return test::Play({.hz = hz,
                       .partials = {0.55, 1.0, 0.75, 0.5, 0.4, 0.3, 0.22, 0.15},
                       .strongest = 6000.0,
                       .vibratoHz = vibrato ? 5.5 : 0.0,
                       .vibratoCents = vibrato ? 25.0 : 0.0,
                       .seconds = kHeldSeconds},
                      0.25, 0.25, 1.0, seed);
}

// A piano-like accompaniment of steady tones: a triad below the player's note holding its pitch
// class an octave down (as its root, third or fifth), and a bass two octaves below the root.
struct Accompaniment {
    std::vector<double> samples;
    // Note table indices in the order root, third, fifth, bass.
    std::vector<int> notes;
};
Accompaniment Accompany(int playedNote, int role, std::size_t length) {
    const NoteTable table;
    // The offset puts the root, third or fifth on playedNote - 12. For note 48 (A4) in role 1 the
    // root is 32, the third 36 (A3), the fifth 39 and the bass 20.
    const int root = playedNote - (role == 0 ? 12 : role == 1 ? 16 : 19);
    Accompaniment a{std::vector<double>(length, 0.0), {root, root + 4, root + 7, root - 12}};
    for (const int note : a.notes) {
        const double level = note == root - 12 ? 1400.0 : 1000.0;
        std::vector<test::Partial> partials;
        int h = 1;
        // Braced values are evaluated left to right, so the first h is read before h++ raises it;
        // the third value differs for each partial and note.
        for (const double share : {1.0, 0.6, 0.4, 0.3, 0.22, 0.16, 0.12, 0.08})
            partials.push_back({h, level * share, 0.3 * h++ + note});
        // Each tone arrives as 16-bit samples; adding them up in doubles keeps the sum from
        // overflowing.
        const std::vector<std::int16_t> tone =
            test::Tone(table.NoteFrequency(note), length, partials);
        for (std::size_t i = 0; i < length; ++i)
            a.samples[i] += tone[i];
    }
    return a;
}

std::vector<PitchReading> Precision(const std::vector<double>& mix) {
    return AnalyseBlocks(test::Quantise(mix), {.mode = AnalysisMode::Precision});
}

// Whether a reading is one of the notes sounding.
bool Sounding(double hz, const std::vector<int>& notes) {
    const NoteTable table;
    // 50 cents is half a semitone, so a reading an octave or even a full semitone away from every
    // listed note fails.
    for (const int note : notes)
        if (std::abs(CentsBetween(hz, table.NoteFrequency(note))) <= 50.0)
            return true;
    return false;
}

TEST(PredominantPitch, ThePlayerIsReadOverAChordAndABassUpToHalfTheirLoudness) {
    const NoteTable table;
    for (const int note : {34, 41, 48, 55}) {  // G3, D4, A4, E5
        for (int role = 0; role < 3; ++role) {
            for (const bool vibrato : {false, true}) {
                // Roles 0, 1 and 2 play 7 cents flat, in tune and 7 cents sharp, while the
                // accompaniment stays in tune.
                const double hz = ShiftByCents(table.NoteFrequency(note), 7.0 * (role - 1));
                const test::Recording player = Player(hz, vibrato, note * 10 + role);
                const Accompaniment accompaniment = Accompany(note, role, player.samples.size());
                const std::vector<double> alone = test::ToDoubles(player.samples);
                // Measures the held note only; the quiet stretches around it would lower the
                // figure and with it the accompaniment's level.
                const double rms = test::Rms(std::span(alone).subspan(11025, 88200));
                for (const double db : {-18.0, -12.0, -6.0, 0.0}) {
                    SCOPED_TRACE(testing::Message()
                                 << "note " << note << " role " << role
                                 << (vibrato ? " vibrato " : " ") << db << " dB");
                    // A fresh copy for each level, or the accompaniments of earlier levels would
                    // pile up.
                    std::vector<double> mix = alone;
                    // The level is relative to the player's RMS: -6 dB is a factor of 10^(-6/20),
                    // about 0.5, the half loudness of the test's name.
                    test::MixAt(mix, accompaniment.samples, test::Rms(accompaniment.samples), db,
                                rms);
                    const std::vector<PitchReading> readings = Precision(mix);
                    for (std::size_t b = 0; b < player.blockHz.size(); ++b) {
                        // Zero marks a block without the note, a negative value one in which it
                        // starts or ends; neither has a pitch to compare with.
                        if (player.blockHz[b] <= 0.0)
                            continue;
                        // Splits the levels between -6 and 0 dB: the three quieter ones demand the
                        // player's pitch in every block.
                        if (db < -5.0) {
                            ASSERT_TRUE(readings[b].hasPitch) << "block " << b;
                            EXPECT_NEAR(CentsBetween(readings[b].Current(), player.blockHz[b]), 0.0,
                                        10.0)
                                << "block " << b;
                        } else if (readings[b].hasPitch) {
                            // As loud as the player: the player, a note played, or nothing.
                            std::vector<int> notes = accompaniment.notes;
                            // Detuning and vibrato take the player at most 7 + 25 = 32 cents from
                            // this note, inside Sounding's 50.
                            notes.push_back(note);
                            EXPECT_TRUE(Sounding(readings[b].Current(), notes))
                                << "block " << b << " reads " << readings[b].Current();
                        }
                    }
                }
            }
        }
    }
}

// Counts over all nine chords together, so a single chord may be read more often than half the
// time.
TEST(PredominantPitch, AChordOnItsOwnIsMostlyNotReadAndNeverAsANoteNotPlayed) {
    int blocks = 0, read = 0;
    for (const int note : {41, 48, 55}) {
        for (int role = 0; role < 3; ++role) {
            const Accompaniment accompaniment =
                Accompany(note, role, static_cast<std::size_t>(2.5 * kSampleRate));
            const std::vector<PitchReading> readings = Precision(accompaniment.samples);
            // Block 0 is neither checked nor counted. The count sits in the loop header so that
            // blocks skipped by continue still enter the total.
            for (std::size_t b = 1; b < readings.size(); ++b, ++blocks) {
                if (!readings[b].hasPitch)
                    continue;
                ++read;
                EXPECT_TRUE(Sounding(readings[b].Current(), accompaniment.notes))
                    << "note " << note << " role " << role << " block " << b;
            }
        }
    }
    EXPECT_LE(read, blocks / 2);
}

TEST(PredominantPitch, BelowTheFloorIsNoReadingNeverAnOctaveAbove) {
    // A cello's or a double bass's G2, F2 and E2, with a strong or a weak fundamental; A2 and
    // B2, on the floor and above it, are read.
    const NoteTable table;
    // In the second spectrum the octave partial is over six times the fundamental: for G2 at 98 Hz
    // the strongest peak lies at 196 Hz, a G3 well inside the range that is read.
    const std::vector<std::vector<double>> spectra = {{1.0, 0.8, 0.6, 0.45, 0.35, 0.25},
                                                      {0.15, 1.0, 0.8, 0.6, 0.45, 0.3, 0.2}};
    for (const std::vector<double>& partials : spectra) {
        for (const int note : {22, 20, 19, 24, 26}) {
            SCOPED_TRACE(testing::Message() << "note " << note);
            const test::Recording played =
                test::Play({.hz = table.NoteFrequency(note), .partials = partials, .seconds = 1.5},
                           0.25, 0.25, 1.0, static_cast<unsigned>(note));
            const std::vector<PitchReading> readings =
                AnalyseBlocks(played.samples, {.mode = AnalysisMode::Precision});
            for (std::size_t b = 0; b < played.blockHz.size(); ++b) {
                if (played.blockHz[b] <= 0.0)
                    continue;
                // Index 24 is A2, 110 Hz, the lowest note that must be read.
                if (note < 24) {
                    EXPECT_FALSE(readings[b].hasPitch)
                        << "block " << b << " reads " << readings[b].Current();
                } else {
                    // Stops the test at a missing reading, as there is then no pitch to compare.
                    ASSERT_TRUE(readings[b].hasPitch) << "block " << b;
                    EXPECT_NEAR(CentsBetween(readings[b].Current(), played.blockHz[b]), 0.0, 10.0);
                }
            }
        }
    }
}

}  // namespace
}  // namespace tonvara
