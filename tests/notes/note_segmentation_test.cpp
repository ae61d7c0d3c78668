// The note model over generated melodies whose notes are known: which notes it finds, where they
// begin, what kind they are and how they are measured; and when it tells its listeners.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "analysis/block_analysis.h"
#include "music/note_table.h"
#include "notes/note_rules.h"
#include "notes/note_tracker.h"
#include "notes/take_notes.h"
#include "tests/support/test_signals.h"

namespace tonvara {
namespace {

using test::KnownNote;
using test::MelodyNote;

constexpr double kOnsetWithin = 0.05;

// Frequency of a note index, counted in semitones with A4 = 48 at 440 Hz, moved by a number of
// cents: Hz(kA4, -4) is 440 * 2^(-4/1200), about 438.98 Hz.
double Hz(int note, double cents = 0.0) {
    return EqualTemperedFrequency(440.0, note) * std::exp2(cents / 1200.0);
}

// Consecutive indices are a semitone apart, so the melodies also reach unnamed notes by
// arithmetic: kD4 + 9 is 50, B4, and kD4 - 3 is 38, B3.
constexpr int kD4 = 41, kE4 = 43, kFs4 = 45, kG4 = 46, kA4 = 48, kC5 = 51, kD5 = 53;

// One generated melody and what the tracker should make of it. Slides, vibrato and pitch are
// expected from the melody itself; only the short notes have to be marked by hand.
struct SegmentationCase {
    const char* name;
    std::vector<MelodyNote> melody;
    // Handed to PlayMelody as the noise level; the cases that leave it out are played without
    // noise.
    double noiseRms = 0.0;
    // What is expected beyond every known note found as a note: the short notes among them.
    std::vector<bool> shortNotes = {};
};

// Each case isolates one way for notes to be divided. The bow-change notes all share one pitch, so
// nothing but the dip in level can separate them. Each slide starts from the exact pitch of the
// note before it. The slide out of vibrato covers only about 114 cents (583.21 to 622.95 Hz) after
// a swing of 46 cents. Notes marked short last 0.15 s or less and the others at least 0.5 s, so
// these cases leave the exact boundary between the two kinds open.
std::vector<SegmentationCase> Cases() {
    return {
        {"repeats after bow changes",
         {{.hz = Hz(kD4, 6), .seconds = 0.7},
          {.hz = Hz(kD4, 6), .seconds = 0.6, .gapSeconds = 0.08, .dipDb = 15},
          {.hz = Hz(kD4, 6), .seconds = 0.5, .gapSeconds = 0.3, .dipDb = 30},
          {.hz = Hz(kD4, 6), .seconds = 0.8, .gapSeconds = 0.15, .dipDb = 22}}},
        {"a repeat on a bow's scratch",
         {{.hz = Hz(kA4, -4), .seconds = 0.8},
          {.hz = Hz(kA4, -4), .seconds = 0.8, .scratchDb = -6}}},
        {"legato finger changes",
         {{.hz = Hz(kD4), .seconds = 0.5},
          {.hz = Hz(kE4, 9), .seconds = 0.5},
          {.hz = Hz(kFs4, -12), .seconds = 0.5},
          {.hz = Hz(kG4, 4), .seconds = 0.5},
          {.hz = Hz(kA4, -7), .seconds = 0.6},
          {.hz = Hz(kD4, 3), .seconds = 0.7}}},
        {"slides of one to five semitones",
         {{.hz = Hz(kA4), .seconds = 0.7},
          {.hz = Hz(kC5, 5), .seconds = 0.9, .slideFromHz = Hz(kA4), .slideSeconds = 0.2},
          {.hz = Hz(kG4, -3), .seconds = 0.9, .slideFromHz = Hz(kC5, 5), .slideSeconds = 0.25},
          {.hz = Hz(kG4 + 1, 2),
           .seconds = 0.8,
           .slideFromHz = Hz(kG4, -3),
           .slideSeconds = 0.12}}},
        {"a slide of a semitone out of a wide vibrato",
         {{.hz = 583.21, .seconds = 0.96, .vibratoHz = 5.0, .vibratoCents = 46},
          {.hz = 622.95, .seconds = 1.07, .slideFromHz = 583.21, .slideSeconds = 0.21}}},
        {"leaps of a sixth and an octave",
         {{.hz = Hz(kD4, 4), .seconds = 0.6},
          {.hz = Hz(kD4 + 9, -6), .seconds = 0.6, .vibratoHz = 5.0, .vibratoCents = 20},
          {.hz = Hz(kD4 - 3, 2), .seconds = 0.6},
          {.hz = Hz(kD4 + 9, 8), .seconds = 0.7}}},
        {"vibrato",
         {{.hz = Hz(kD5, -8), .seconds = 2.5, .vibratoHz = 5.5, .vibratoCents = 40},
          {.hz = Hz(kA4, 5), .seconds = 1.5, .vibratoHz = 4.2, .vibratoCents = 50},
          {.hz = Hz(kFs4, 2),
           .seconds = 1.2,
           .vibratoHz = 6.8,
           .vibratoCents = 12,
           .gapSeconds = 0.12,
           .dipDb = 20}}},
        {"short notes between silences",
         {{.hz = Hz(kE4), .seconds = 0.15},
          {.hz = Hz(kG4), .seconds = 0.12, .gapSeconds = 0.3},
          {.hz = Hz(kA4), .seconds = 0.6, .gapSeconds = 0.3},
          {.hz = Hz(kD5), .seconds = 0.1, .gapSeconds = 0.3}},
         0.0,
         {true, true, false, true}},
        {"silence between notes",
         {{.hz = Hz(kG4, 10), .seconds = 0.6},
          {.hz = Hz(kC5, -10), .seconds = 0.6, .gapSeconds = 0.5},
          {.hz = Hz(kE4), .seconds = 0.9, .gapSeconds = 0.7}}},
        {"a tune in noise",
         {{.hz = Hz(kD4), .seconds = 0.6},
          {.hz = Hz(kFs4, 8), .seconds = 0.6},
          {.hz = Hz(kFs4, 8), .seconds = 0.6, .gapSeconds = 0.12, .dipDb = 20},
          {.hz = Hz(kA4, -5), .seconds = 0.8, .vibratoHz = 5.0, .vibratoCents = 25}},
         120.0},
    };
}

// Whether `found` holds a note of `known`'s pitch beginning within 50 ms of it, and which.
const PlayedNote* Found(const std::vector<PlayedNote>& found, const KnownNote& known) {
    // The known pitch may be some cents off its note, so it is first turned into a note index; the
    // detuning itself is checked by the callers.
    const int note = NoteTable(440.0).FrequencyToNoteIndex(known.hz);
    for (const PlayedNote& n : found) {
        // Repeats share a pitch and are told apart by onset alone. This works because the known
        // onsets of equal notes lie much further apart than the tolerance.
        if (n.note == note && std::abs(n.onsetSeconds - known.onsetSeconds) <= kOnsetWithin)
            return &n;
    }
    // Null means no match, so callers assert on the result before reading it. A match points into
    // `found`, which has to outlive the pointer.
    return nullptr;
}

// One string sounds one note at a time: every note lasts, and none begins before the one before
// has ended.
void ExpectOneAtATime(const std::vector<PlayedNote>& notes) {
    // Also requires numbers to run from 0 in step with the position in the list. A note may begin
    // exactly where the last one ended, as in a legato change, hence GE and not GT for the onsets.
    // The first note has no predecessor, and k - 1 would wrap around there.
    for (std::size_t k = 0; k < notes.size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_GT(notes[k].endSeconds, notes[k].onsetSeconds);
        EXPECT_EQ(notes[k].number, k);
        if (k > 0) {
            EXPECT_GE(notes[k].onsetSeconds, notes[k - 1].endSeconds);
        }
    }
}

// Works in both directions: each known note must be found with the right kind and measurements,
// then the number of long notes found must equal the number known, which leaves no room for an
// extra one.
TEST(NoteSegmentation, FindsEveryKnownNoteAndNoOther) {
    for (const SegmentationCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        const test::MelodyTake take = test::PlayMelody(c.melody, {1.0, 0.7, 0.45, 0.3, 0.2, 0.1},
                                                       9000.0, 0.3, 0.4, c.noiseRms);
        // No profile is given, so cents are measured from equal temperament, the same base `truth`
        // uses below.
        const TakeNotes found = FindTakeNotes(take.samples, {.reference = {440.0, kKeyD}});
        int notes = 0;
        for (std::size_t k = 0; k < take.notes.size(); ++k) {
            const KnownNote& known = take.notes[k];
            SCOPED_TRACE(known.onsetSeconds);
            const PlayedNote* n = Found(found.notes, known);
            // A fatal check, since the lines below dereference n; a miss ends the whole test,
            // including the cases still to come.
            ASSERT_NE(n, nullptr);
            // shortNotes may be shorter than the melody or empty; a note without an entry counts
            // as long.
            const bool isShort = k < c.shortNotes.size() && c.shortNotes[k];
            EXPECT_EQ(n->kind, isShort ? NoteKind::Short : NoteKind::Note);
            notes += isShort ? 0 : 1;
            // Short notes are checked for pitch, onset and kind only, not for cents, slide or
            // vibrato.
            if (isShort)
                continue;
            // The detuning put into the melody, recovered from its frequency: a note made by
            // Hz(kD4, 6) gives 6 cents.
            const double truth = CentsBetween(known.hz, EqualTemperedFrequency(440.0, n->note));
            EXPECT_NEAR(n->cents, truth, 1.0);
            // Compared as booleans so that a slide reported where none was played fails too, as it
            // would on a plain leap.
            EXPECT_EQ(n->slideIn.Exists(), known.slideSeconds > 0.0);
            if (known.slideSeconds > 0.0) {
                EXPECT_NEAR(n->slideIn.seconds, known.slideSeconds, 0.06);
            }
            EXPECT_EQ(n->vibrato.Exists(), known.vibratoHz > 0.0);
            if (known.vibratoHz > 0.0) {
                EXPECT_NEAR(n->vibrato.rateHz, known.vibratoHz, 0.3);
                // The allowance grows with the width: 8 cents for a vibrato of 40, but 3.8 for one
                // of 12.
                EXPECT_NEAR(n->vibrato.widthCents, known.vibratoCents,
                            0.15 * known.vibratoCents + 2);
                EXPECT_GT(n->vibrato.regularity, 0.8);
            }
        }
        ExpectOneAtATime(found.notes);
        int counted = 0;
        for (const PlayedNote& n : found.notes)
            counted += n.kind == NoteKind::Note ? 1 : 0;
        EXPECT_EQ(counted, notes) << "no phantom note";
    }
}

TEST(NoteSegmentation, NoiseAndSilenceHoldNoNote) {
    std::vector<std::int16_t> silence(5 * 44100, 0);
    EXPECT_TRUE(FindTakeNotes(silence, {}).notes.empty());
    // An empty melody leaves only noise, at 300 against the 120 of the tune in noise above.
    const test::MelodyTake noise = test::PlayMelody({}, {1.0}, 0.0, 4.0, 0.0, 300.0);
    EXPECT_TRUE(FindTakeNotes(noise.samples, {}).notes.empty());
}

// Readings of the precision analysis one window after another, each told to the tracker with
// what it knew by then.
struct Told {
    double heardUpTo;  // the start of the last window heard when the listener was called
    // A copy taken during the call, so it keeps the state the listener was told even after the
    // tracker has moved on.
    PlayedNote note;
};

// Feeds the windows in order, as in live use, and records each call with the time reached. The
// three notes cover a start, a change of pitch and a repeat of the same pitch after a dip.
TEST(NoteTracker, TellsANoteOnceItHasSettledAndAgainWhenItEnds) {
    const test::MelodyTake take =
        test::PlayMelody({{.hz = Hz(kE4), .seconds = 0.8},
                          {.hz = Hz(kA4), .seconds = 0.8},
                          {.hz = Hz(kA4), .seconds = 0.8, .gapSeconds = 0.15, .dipDb = 25}},
                         {1.0, 0.5, 0.3}, 8000.0);
    NoteTracker tracker({.reference = {440.0, kKeyD}});
    std::vector<Told> started, ended;
    std::vector<std::size_t> measured;
    double heard = 0.0;
    // Both listeners capture locals by reference, and `heard` is set before each Hear, so a call
    // made inside Hear is stamped with the window that caused it. Only the size of hz is kept,
    // because a span does not own its values.
    tracker.SetListeners(
        [&](const PlayedNote& n) {
            started.push_back({heard, n});
        },
        [&](const PlayedNote& n, std::span<const double> hz) {
            ended.push_back({heard, n});
            measured.push_back(hz.size());
        });
    const std::vector<PitchReading> readings = AnalyseTake(take.samples, 440.0);
    for (std::size_t i = 0; i < readings.size(); ++i) {
        heard = static_cast<double>(i * kTakeHop) / kSampleRate;
        tracker.Hear(heard, readings[i]);
    }
    // The counts are checked after Finish, so a note closed only by the end of the take is
    // included.
    tracker.Finish();
    // These two checks are fatal because the loop indexes both lists up to 2; `measured` grows
    // together with `ended`, so it is covered as well.
    ASSERT_EQ(started.size(), 3u);
    ASSERT_EQ(ended.size(), 3u);
    for (std::size_t k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(started[k].note.number, k);
        EXPECT_FALSE(started[k].note.ended);
        EXPECT_EQ(started[k].note.note, NoteTable(440.0).FrequencyToNoteIndex(take.notes[k].hz));
        // Known about 0.1 s into the note's steady part, with the window that heard it
        // reaching 0.1 s further.
        EXPECT_LT(started[k].heardUpTo + kBlockSeconds, take.notes[k].onsetSeconds + 0.35);
        EXPECT_TRUE(ended[k].note.ended);
        EXPECT_EQ(ended[k].note.kind, NoteKind::Note);
        EXPECT_GT(measured[k], 5u);
        // The tracker's own list must agree with what the listener was told at the note's end.
        EXPECT_EQ(tracker.Notes()[k].endSeconds, ended[k].note.endSeconds);
    }
    EXPECT_EQ(ended[1].note.start, NoteStart::PitchChange);
    EXPECT_EQ(ended[2].note.start, NoteStart::Rearticulation);
}

// A two-note melody whose readings are falsified for a short stretch before the tracker hears
// them, giving controlled errors that the analysis need not produce by itself.
struct Misreading {
    const char* name;
    std::vector<MelodyNote> melody;
    // The windows whose middle lies in [from, to) (seconds after the second note's onset) are
    // read at `ratio` times the pitch they heard.
    double from, to, ratio;
};

// The correct readings are altered in place and then fed to a new tracker. Whatever it makes of
// the false stretch, its notes must not overlap and both real notes must still be found as long
// ones. The ratio 2^(3/12) lifts F#4 (45) by three semitones to A4 (48), the note about to come.
TEST(NoteTracker, NotesMisreadForAMomentStayOneAtATime) {
    const std::vector<Misreading> cases = {
        // The attack of a note read in the right octave, the octave below, and the right again.
        {"a wrong-octave flicker at a note change",
         {{.hz = Hz(kFs4), .seconds = 0.8}, {.hz = Hz(kA4), .seconds = 0.8}},
         0.2,
         0.4,
         0.5},
        // The sound dying away in a bow change read as the next note early, before its rise.
        {"the next note heard in a bow change's dip",
         {{.hz = Hz(kFs4), .seconds = 0.8},
          {.hz = Hz(kA4), .seconds = 0.8, .gapSeconds = 0.4, .dipDb = 15}},
         -0.3,
         0.0,
         std::exp2(3.0 / 12.0)},
    };
    for (const Misreading& c : cases) {
        SCOPED_TRACE(c.name);
        const test::MelodyTake take = test::PlayMelody(c.melody, {1.0, 0.5, 0.3}, 8000.0);
        std::vector<PitchReading> readings = AnalyseTake(take.samples, 440.0);
        const double change = take.notes[1].onsetSeconds;
        for (std::size_t i = 0; i < readings.size(); ++i) {
            // The window's start plus half its length, relative to the second onset; negative
            // values lie before the change, which the bow-change case uses.
            const double middle =
                static_cast<double>(i * kTakeHop) / kSampleRate + kBlockSeconds / 2.0 - change;
            if (middle >= c.from && middle < c.to && readings[i].hasPitch)
                readings[i].history.back() *= c.ratio;
        }
        NoteTracker tracker({.reference = {440.0, kKeyD}});
        for (std::size_t i = 0; i < readings.size(); ++i)
            tracker.Hear(static_cast<double>(i * kTakeHop) / kSampleRate, readings[i]);
        tracker.Finish();
        ExpectOneAtATime(tracker.Notes());
        for (const KnownNote& known : take.notes) {
            const PlayedNote* n = Found(tracker.Notes(), known);
            ASSERT_NE(n, nullptr);
            EXPECT_EQ(n->kind, NoteKind::Note);
        }
    }
}

// One recording is measured against two references, so any difference in cents comes from the
// profile alone.
TEST(NoteTracker, DegreeAndCentsUnderTheKeysProfile) {
    // F#4 played 13.69 cents below equal temperament: the just "3" under "1 = D".
    const test::MelodyTake take =
        test::PlayMelody({{.hz = Hz(kFs4, -13.69), .seconds = 1.0}}, {1.0, 0.5}, 8000.0);
    const TakeNotes equal = FindTakeNotes(take.samples, {.reference = {440.0, kKeyD}});
    const TakeNotes just =
        FindTakeNotes(take.samples, {.reference = {440.0, kKeyD, IntonationProfile::Just()}});
    ASSERT_EQ(equal.notes.size(), 1u);
    ASSERT_EQ(just.notes.size(), 1u);
    // The step counts semitones above the tonic: F#4 is 45 and D4 is 41, which gives 4.
    EXPECT_EQ(equal.notes[0].slot.step, 4);
    EXPECT_NEAR(equal.notes[0].cents, -13.69, 0.5);
    // The just offset for step 4 is -13.686 cents, so the reference itself moves down and the
    // played -13.69 lands almost on it.
    EXPECT_NEAR(just.notes[0].cents, 0.0, 0.5);
}

}  // namespace
}  // namespace tonvara
