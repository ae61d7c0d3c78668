// The practice model on readings made by hand: which degree and octave a note is, which runs
// of readings are steady notes, and the figures a degree adds up to.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "music/degree_slot.h"
#include "music/note_table.h"
#include "music/pitch_class.h"
#include "practice/degree_statistics.h"
#include "practice/practice_session.h"

namespace tonvara {
namespace {

constexpr int kD4 = 41;
constexpr int kKeyBFlat = 10;

struct SlotCase {
    int key;
    int note;
    const char* name;
    int tonicOctave;
    int scientificOctave;
};

TEST(DegreeSlot, NotesUnderKeysAndOctaves) {
    const SlotCase cases[] = {
        {2, kD4, "1", 4, 4},         // D4 under 1 = D
        {2, kD4 + 4, "3", 4, 4},     // F#4
        {2, kD4 + 6, "#4", 4, 4},    // G#4
        {2, kD4 + 10, "b7", 4, 5},   // C5: its tonic is D4, its octave number 5
        {2, kD4 + 11, "7", 4, 5},    // C#5
        {2, kD4 - 1, "7", 3, 4},     // C#4 under D belongs to D3's octave
        {2, kD4 + 12, "1", 5, 5},    // D5
        {0, 39, "1", 4, 4},          // C4 under 1 = C
        {0, 39 + 1, "#1", 4, 4},     // C#4
        {0, 39 + 3, "b3", 4, 4},     // D#4
        {0, 39 + 8, "#5", 4, 4},     // G#4
        {kKeyBFlat, 48, "7", 3, 4},  // A4 under 1 = bB: the leading note of Bb3
        {kKeyBFlat, 49, "1", 4, 4},  // Bb4
        {kKeyBFlat, 25, "1", 2, 2},  // Bb2
        {11, 38, "1", 3, 3},         // B3 under 1 = B
    };
    for (const SlotCase& c : cases) {
        const DegreeSlot slot = SlotOfNote(MusicKey(c.key), c.note);
        EXPECT_EQ(JianpuName(slot.step), c.name) << c.key << " " << c.note;
        EXPECT_EQ(slot.tonicOctave, c.tonicOctave) << c.key << " " << c.note;
        EXPECT_EQ(OctaveNumber(c.note), c.scientificOctave) << c.note;
        EXPECT_EQ(NoteOfSlot(MusicKey(c.key), slot), c.note) << c.key << " " << c.note;
    }
}

TEST(DegreeSlot, CentsFromTheDegreeIncludingChromaticOnes) {
    const DegreeReference reference(442.0, kKeyD);
    for (int step = 0; step < 12; ++step) {
        const int note = kD4 + step;
        const double hz = ShiftByCents(EqualTemperedFrequency(442.0, note), -7.5);
        EXPECT_NEAR(CentsFromSlot(reference, hz, SlotOfNote(kKeyD, note)), -7.5, 1e-9) << step;
    }
}

// Readings of the precision analysis, one every `hop` seconds.
class Readings {
  public:
    explicit Readings(PracticeSession& session, double hop = 2048.0 / 44100.0)
        : session_(session), hop_(hop) {}

    // `seconds` of a pitch that starts `cents` off the note and moves by `centsPerSecond`.
    void Play(int note, double cents, double seconds, double centsPerSecond = 0.0,
              double wobbleCents = 0.0) {
        const double a4 = session_.Setup().reference.FreqOfA4();
        for (int i = 0; i * hop_ < seconds - 1e-9; ++i) {
            PitchReading r;
            r.mode = AnalysisMode::Precision;
            const double c = cents + centsPerSecond * i * hop_ + wobbleCents * std::sin(i * 1.7);
            r.history.back() = ShiftByCents(EqualTemperedFrequency(a4, note), c);
            r.noteIndex = note;
            r.vibratoWidthCents = 20.0;
            session_.Hear(now_, r);
            now_ += hop_;
        }
    }
    void Rest(double seconds) {
        PitchReading r;
        r.mode = AnalysisMode::Precision;
        r.hasPitch = false;
        r.history.back() = 0.0;
        for (int i = 0; i * hop_ < seconds - 1e-9; ++i) {
            session_.Hear(now_, r);
            now_ += hop_;
        }
    }
    void Skip(double seconds) { now_ += seconds; }

  private:
    PracticeSession& session_;
    double hop_;
    double now_ = 0.0;
};

TEST(SteadyNotes, HeldNotesCountGlidesAndShortNotesDoNot) {
    PracticeSession session({.reference = {kDefaultFreqOfA4, kKeyD}});
    std::vector<NoteEvent> told;
    session.SetNoteListener([&told](const NoteEvent& e) { told.push_back(e); });
    Readings play(session);
    play.Play(kD4, 10.0, 1.0, 0.0, 3.0);  // held, with a wobbling centre
    play.Rest(0.2);
    play.Play(kD4 + 2, 0.0, 0.25);  // too short
    play.Rest(0.2);
    play.Play(kD4 + 4, -60.0, 1.5, 100.0);  // a glide up through F#4
    play.Rest(0.2);
    play.Play(kD4 + 7, -5.0, 0.4);  // just long enough, ended by the next note, not a rest
    play.Play(kD4 + 9, 4.0, 0.6);
    session.Finish();

    ASSERT_EQ(session.Notes().size(), 3u);
    EXPECT_EQ(told.size(), 3u);
    const NoteEvent& d4 = session.Notes()[0];
    EXPECT_EQ(d4.note, kD4);
    EXPECT_EQ(JianpuName(d4.slot.step), "1");
    EXPECT_NEAR(d4.equalCents, 10.0, 1.0);
    EXPECT_NEAR(d4.seconds, 1.0, 0.05);
    EXPECT_DOUBLE_EQ(d4.vibratoWidthCents, 20.0);
    EXPECT_EQ(session.Notes()[1].note, kD4 + 7);
    EXPECT_NEAR(session.Notes()[1].equalCents, -5.0, 1e-6);
    EXPECT_EQ(session.Notes()[2].note, kD4 + 9);
    EXPECT_EQ(session.Degrees().size(), 3u);
}

// The rules a player is told, at their edges: a note counts when its pitch is held within 20
// cents for at least 0.3 s and slides no faster than 50 cents a second. Readings every 10 ms,
// so that a note's length is exactly its count of readings.
TEST(SteadyNotes, TheStatedLimitsHoldAtTheirEdges) {
    struct Edge {
        const char* what;
        double seconds;         // held
        double strayCents;      // one reading this far off, halfway through
        double centsPerSecond;  // a slide over the whole note
        std::size_t notes;      // counted
    };
    const Edge edges[] = {
        {"held 0.31 s", 0.31, 0.0, 0.0, 1},
        {"held 0.29 s", 0.29, 0.0, 0.0, 0},
        {"one reading 19.5 cents sharp", 1.0, 19.5, 0.0, 1},
        {"one reading 20.5 cents sharp: two notes", 1.0, 20.5, 0.0, 2},
        {"one reading 19.5 cents flat", 1.0, -19.5, 0.0, 1},
        {"one reading 20.5 cents flat: two notes", 1.0, -20.5, 0.0, 2},
        {"sliding up 48 cents a second for 0.7 s", 0.7, 0.0, 48.0, 1},
        {"sliding up 52 cents a second for 0.7 s", 0.7, 0.0, 52.0, 0},
        {"sliding down 48 cents a second for 0.7 s", 0.7, 0.0, -48.0, 1},
        {"sliding down 52 cents a second for 0.7 s", 0.7, 0.0, -52.0, 0},
    };
    constexpr double kHop = 0.01;
    for (const Edge& e : edges) {
        PracticeSession session({.reference = {kDefaultFreqOfA4, kKeyD}});
        Readings play(session, kHop);
        play.Rest(0.1);
        if (e.strayCents != 0.0) {
            play.Play(kD4, 0.0, e.seconds / 2.0);
            play.Play(kD4, e.strayCents, kHop);
            play.Play(kD4, 0.0, e.seconds / 2.0);
        } else {
            play.Play(kD4, 0.0, e.seconds, e.centsPerSecond);
        }
        play.Rest(0.1);
        session.Finish();
        ASSERT_EQ(session.Notes().size(), e.notes) << e.what;
        if (e.notes == 1) {
            EXPECT_NEAR(session.Notes()[0].seconds, e.seconds + (e.strayCents != 0.0 ? kHop : 0.0),
                        1e-6)
                << e.what;
        }
    }
}

TEST(SteadyNotes, AnOnsetAndAReleaseAreLeftOutOfTheNote) {
    PracticeSession session({.reference = {kDefaultFreqOfA4, kKeyD}});
    Readings play(session);
    play.Play(kD4, -15.0, 0.09);  // an attack from below, within the note's tolerance
    play.Play(kD4, 0.0, 1.0);
    play.Play(kD4, 15.0, 0.09);  // the bow leaving
    play.Rest(0.2);
    ASSERT_EQ(session.Notes().size(), 1u);
    EXPECT_NEAR(session.Notes()[0].equalCents, 0.0, 1e-6);
    EXPECT_NEAR(session.Notes()[0].seconds, 1.18, 0.05);
}

TEST(SteadyNotes, LivePassesCountANoteOfTwoBlocksAndAGapEndsIt) {
    PracticeSession session(
        {.reference = {kDefaultFreqOfA4, kKeyD}, .source = PracticeSource::File});
    Readings play(session, 8192.0 / 44100.0);
    play.Play(kD4, 3.0, 0.37);  // two blocks
    play.Rest(0.2);
    play.Play(kD4 + 2, 3.0, 0.15);  // one block
    play.Rest(0.2);
    play.Play(kD4 + 4, 3.0, 0.74);
    play.Skip(1.0);  // passes lost: the same pitch after a gap is another note
    play.Play(kD4 + 4, 3.0, 0.74);
    session.Finish();
    ASSERT_EQ(session.Notes().size(), 3u);
    EXPECT_EQ(session.Notes()[0].note, kD4);
    EXPECT_NEAR(session.Notes()[0].equalCents, 3.0, 1e-6);
    EXPECT_EQ(session.Notes()[0].source, PracticeSource::File);
    EXPECT_EQ(session.Degrees().at(SlotOfNote(MusicKey(2), kD4 + 4)).Count(), 2);
}

TEST(SteadyNotes, OnlyThePrecisionAnalysisIsHeard) {
    PracticeSession session({.reference = {kDefaultFreqOfA4, kKeyD}});
    for (int i = 0; i < 40; ++i) {
        PitchReading r;  // classic: always a pitch, noise included
        r.history.back() = 293.66;
        session.Hear(i * 0.05, r);
    }
    session.Finish();
    EXPECT_TRUE(session.Notes().empty());
}

TEST(SteadyNotes, ANoteOnTheEdgeBetweenTwoNotesStaysOneNote) {
    // A pitch a quarter tone sharp wobbles across the nearest-note boundary: still one note,
    // named after its mean.
    PracticeSession session({.reference = {kDefaultFreqOfA4, kKeyC}});
    Readings play(session);
    play.Play(39, 49.0, 1.0, 0.0, 4.0);
    session.Finish();
    ASSERT_EQ(session.Notes().size(), 1u);
    EXPECT_EQ(session.Notes()[0].note, 39);
    EXPECT_NEAR(session.Notes()[0].equalCents, 49.0, 1.0);
}

TEST(DegreeStatistics, MeanSpreadHistogramAndTrend) {
    DegreeStatistics stats;
    const std::vector<double> first = {-2.0, 0.0, 2.0};  // mean 0 at minute 0
    const std::vector<double> second = {9.0, 11.0};      // mean 10 at minute 2
    stats.AddNote(0.0, 1.5, first);
    stats.AddNote(120.0, 0.5, second);
    stats.AddNote(200.0, 0.5, {});  // nothing measured: not a note
    EXPECT_EQ(stats.Count(), 2);
    EXPECT_DOUBLE_EQ(stats.Seconds(), 2.0);
    EXPECT_EQ(stats.Readings(), 5u);
    EXPECT_DOUBLE_EQ(stats.MeanCents(), 4.0);
    // Sample deviation of -2, 0, 2, 9, 11 about 4: sqrt((36+16+4+25+49)/4).
    EXPECT_NEAR(stats.SdCents(), std::sqrt(130.0 / 4.0), 1e-9);
    EXPECT_NEAR(stats.TrendCentsPerMinute(), 5.0, 1e-9);
    EXPECT_EQ(stats.Histogram()[DegreeStatistics::BinOf(0.0)], 1u);
    EXPECT_EQ(DegreeStatistics::BinOf(0.0), 25);
    EXPECT_EQ(DegreeStatistics::BinOf(-0.1), 24);
    EXPECT_EQ(DegreeStatistics::BinOf(-300.0), 0);
    EXPECT_EQ(DegreeStatistics::BinOf(70.0), kHistogramBins - 1);

    DegreeStatistics octaves = stats;
    octaves.Merge(stats);
    EXPECT_EQ(octaves.Count(), 4);
    EXPECT_DOUBLE_EQ(octaves.MeanCents(), 4.0);
    EXPECT_EQ(octaves.Histogram()[25], 2u);

    EXPECT_DOUBLE_EQ(DegreeStatistics().SdCents(), 0.0);
    EXPECT_DOUBLE_EQ(DegreeStatistics().TrendCentsPerMinute(), 0.0);
}

}  // namespace
}  // namespace tonvara
