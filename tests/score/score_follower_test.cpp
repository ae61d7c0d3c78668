// The follower against played notes made from the performance itself: played as written with
// known detunes, faster and slower, with a note missed, an extra one (also one the score has
// later), a wrong one, and in time against the beat.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "music/note_table.h"
#include "score/jianpu_text.h"
#include "score/performance.h"
#include "score/performed_beats.h"
#include "score/play_along.h"
#include "score/score_follower.h"

namespace tonvara {
namespace {

constexpr double kExact = 1e-6;  // cents

// Twinkle's first line twice over a repeat: same-pitch pairs, a tie and a rest.
const char* const kPiece =
    "1=D 4/4 ♩=60\n"
    "|: 1 1 5 5 | 6 6 5 - | 4 4 3 3 | 2 2 1~ 1 :|\n"
    "| 5 0 1' 0 ||\n";

class ScoreFollowerTest : public testing::Test {
  protected:
    ScoreFollowerTest()
        : score_(*ParseJianpuText(kPiece).score),
          performance_(Perform(score_)),
          reference_(442.0, score_.Key(), IntonationProfile::Just()) {}

    // Each score note played for 90 % of its length, `cents` off its reference; onsets through
    // `when` (the score's seconds to the take's).
    std::vector<HeardNote> AsWritten(const std::function<double(int)>& cents,
                                     const std::function<double(double)>& when) const {
        std::vector<HeardNote> played;
        for (int k = 0; k < static_cast<int>(performance_.notes.size()); ++k) {
            const PerformedNote& note = performance_.notes[k];
            const double hz = ShiftByCents(reference_.NoteReferenceHz(note.note), cents(k));
            played.push_back({when(note.onset), when(note.onset + 0.9 * note.seconds), hz});
        }
        return played;
    }
    HeardNote Foreign(double onset, int note) const {
        return {onset, onset + 0.2, reference_.NoteReferenceHz(note)};
    }
    static ScoreFollower Followed(ScoreFollower follower, const std::vector<HeardNote>& played) {
        for (const HeardNote& note : played) {
            follower.Play(note);
        }
        follower.Finish();
        return follower;
    }

    Score score_;
    Performance performance_;
    DegreeReference reference_;
};

double Detune(int k) {
    return (k % 7) * 6.0 - 18.0;  // -18 .. +18 cents
}

TEST_F(ScoreFollowerTest, ThePerformanceTakesRepeatsTiesAndRests) {
    // 14 notes, the repeat twice (the tied 1 sounding once), then 5 and 1'.
    ASSERT_EQ(performance_.notes.size(), 2u * 14 + 2);
    EXPECT_EQ(performance_.bars.size(), 9u);
    EXPECT_DOUBLE_EQ(performance_.notes[13].seconds, 2.0);
    EXPECT_EQ(performance_.notes[13].writtenCount, 2);
    EXPECT_DOUBLE_EQ(performance_.notes[14].onset, 16.0);
    EXPECT_EQ(performance_.notes[14].performedBar, 4);
    EXPECT_DOUBLE_EQ(performance_.notes.back().onset, 34.0);
    EXPECT_DOUBLE_EQ(Perform(score_, 2.0).notes.back().onset, 17.0);
    const Performance loop = PerformBars(score_, 1, 2);
    ASSERT_EQ(loop.notes.size(), 7u);
    EXPECT_DOUBLE_EQ(loop.seconds, 8.0);
}

TEST(Performance, RepeatsAndEndingsArePlayedInTheirOrder) {
    // Each bar a note of its own degree; each case marks repeats and endings on bars 1..n.
    struct Case {
        const char* what;
        std::vector<const char*> bars;  // "|:", ":|", "[1", "[1,2", combined with spaces
        std::vector<int> order;         // the bars played, from 1
    };
    const Case cases[] = {
        {"a plain repeat twice", {"|:", "", ":|", ""}, {1, 2, 3, 1, 2, 3, 4}},
        {"a repeat without its start, from the start", {"", ":|", ""}, {1, 2, 1, 2, 3}},
        {"two passages, the second from after the first",
         {"", ":|", "", ":|"},
         {1, 2, 1, 2, 3, 4, 3, 4}},
        {"first and second endings", {"|:", "[1 :|", "[2", ""}, {1, 2, 1, 3, 4}},
        {"a first ending of two bars", {"|:", "[1", "[1 :|", "[2", ""}, {1, 2, 3, 1, 4, 5}},
        {"a second ending that repeats too, then a third",
         {"|:", "[1 :|", "[2 :|", "[3", ""},
         {1, 2, 1, 3, 1, 4, 5}},
        {"an ending for two passes", {"|:", "[1,2 :|", "[3", ""}, {1, 2, 1, 2, 1, 3, 4}},
        {"endings, then a passage of its own",
         {"|:", "[1 :|", "[2", "|:", ":|"},
         {1, 2, 1, 3, 4, 5, 4, 5}},
        {"a plain repeat after the endings, from after them",
         {"|:", "[1 :|", "[2", "", ":|"},
         {1, 2, 1, 3, 4, 5, 4, 5}},
    };
    for (const Case& c : cases) {
        Score score;
        for (std::size_t b = 0; b < c.bars.size(); ++b) {
            Bar bar;
            bar.number = static_cast<int>(b) + 1;
            bar.quarterBpm = 60.0;
            const std::string marks = c.bars[b];
            bar.repeatStart = marks.find("|:") != std::string::npos;
            bar.repeatEnd = marks.find(":|") != std::string::npos;
            if (marks.find("[1,2") != std::string::npos) {
                bar.endingPasses = {1, 2};
            } else if (const std::size_t at = marks.find('['); at != std::string::npos) {
                bar.endingPasses = {marks[at + 1] - '0'};
            }
            ScoreNote note;
            note.degree = static_cast<int>(b % 7) + 1;
            note.ticks = kTicksPerQuarter;
            bar.notes.push_back(note);
            score.bars.push_back(bar);
        }
        std::vector<int> order;
        for (const PerformedBar& bar : Perform(score).bars) {
            order.push_back(bar.bar + 1);
        }
        EXPECT_EQ(order, c.order) << c.what;
    }
}

TEST(Performance, TheMetronomesBeatsFollowTheTempoAndTimeOfEachBar) {
    // A pickup of one beat in 3/4 at ♩=60, two whole bars, then a bar of 2/4 at ♩=120.
    const Score score =
        *ParseJianpuText("1=D 3/4 ♩=60\n| 5, | 1 2 3 | 4 5 6 |\n2/4 ♩=120\n| 7 1' ||\n").score;
    struct Case {
        double tempoScale;
        bool countIn, throughout;
        std::vector<std::pair<double, int>> beats;  // seconds at ♩=60, index in the bar
    };
    const std::vector<std::pair<double, int>> countIn = {
        {-5, 0}, {-4, 1}, {-3, 2}, {-2, 0}, {-1, 1}};
    const std::vector<std::pair<double, int>> piece = {{0, 2}, {1, 0}, {2, 1}, {3, 2},  {4, 0},
                                                       {5, 1}, {6, 2}, {7, 0}, {7.5, 1}};
    std::vector<std::pair<double, int>> both = countIn;
    both.insert(both.end(), piece.begin(), piece.end());
    const Case cases[] = {
        {1.0, true, true, both}, {1.0, true, false, countIn}, {1.0, false, true, piece},
        {0.5, true, true, both}, {2.0, false, true, piece},
    };
    for (const Case& c : cases) {
        const Performance performance = Perform(score, c.tempoScale);
        const std::vector<PerformedBeat> beats =
            PerformedBeats(score, performance, c.countIn, c.throughout);
        ASSERT_EQ(beats.size(), c.beats.size()) << c.tempoScale << c.countIn << c.throughout;
        for (std::size_t k = 0; k < beats.size(); ++k) {
            EXPECT_NEAR(beats[k].seconds, c.beats[k].first / c.tempoScale, 1e-9) << k;
            EXPECT_EQ(beats[k].index, c.beats[k].second) << k;
            EXPECT_EQ(beats[k].beats, c.beats[k].first < 7 ? 3 : 2) << k;
        }
        EXPECT_NEAR(CountInSeconds(beats), c.countIn ? 5 / c.tempoScale : 0.0, 1e-9);
    }
}

TEST_F(ScoreFollowerTest, EveryNoteMatchedWithItsCentsAndVerdict) {
    for (const FollowMode mode : {FollowMode::Free, FollowMode::InTime}) {
        const ScoreFollower follower =
            Followed(ScoreFollower(performance_, reference_, mode, 3.0),
                     AsWritten(Detune, [](double t) { return t + 3.0; }));
        ASSERT_EQ(follower.Notes().size(), performance_.notes.size());
        EXPECT_TRUE(follower.Extras().empty());
        for (std::size_t k = 0; k < follower.Notes().size(); ++k) {
            const ScoredNote& note = follower.Notes()[k];
            EXPECT_EQ(note.played, static_cast<int>(k));
            EXPECT_NEAR(note.cents, Detune(static_cast<int>(k)), kExact) << k;
            const NoteVerdict expected = note.cents > kScoreCentsTolerance    ? NoteVerdict::Sharp
                                         : note.cents < -kScoreCentsTolerance ? NoteVerdict::Flat
                                                                              : NoteVerdict::Ok;
            EXPECT_EQ(note.verdict, expected) << k;
            if (mode == FollowMode::InTime) {
                EXPECT_NEAR(note.lagSeconds, 0.0, 1e-9) << k;
            } else {
                EXPECT_TRUE(std::isnan(note.lagSeconds));
            }
        }
    }
}

TEST_F(ScoreFollowerTest, FreeModeFollowsAnyTempoAndItsChanges) {
    // Twice as slow at first, speeding up to 1.5 times as fast by the end.
    const auto changing = [](double t) { return 2.0 * t - 0.02 * t * t; };
    const ScoreFollower follower =
        Followed(ScoreFollower(performance_, reference_, FollowMode::Free),
                 AsWritten([](int) { return 4.0; }, changing));
    for (const ScoredNote& note : follower.Notes()) {
        EXPECT_EQ(note.verdict, NoteVerdict::Ok);
        EXPECT_NEAR(note.cents, 4.0, kExact);
    }
    EXPECT_TRUE(follower.Extras().empty());
}

TEST_F(ScoreFollowerTest, MissedExtraAndWrongNotesAreNamedAndTheRestStillMatches) {
    struct Case {
        const char* what;
        std::function<void(std::vector<HeardNote>&)> change;
        std::vector<int> missed;      // score notes
        std::vector<int> extraAfter;  // the score note each extra follows
        std::vector<int> wrong;       // missed score notes with another pitch in their place
    };
    const auto at = [](int k) { return static_cast<std::size_t>(k); };
    const Case cases[] = {
        {"a missed note", [&](auto& p) { p.erase(p.begin() + at(5)); }, {5}, {}, {}},
        {"the second of a same-pitch pair missed",
         [&](auto& p) { p.erase(p.begin() + at(1)); },
         {1},
         {},
         {}},
        {"an extra note",
         [&](auto& p) { p.insert(p.begin() + at(6), Foreign(p[5].end, 30)); },
         {},
         {5},
         {}},
        {"an extra note the score has next but one",
         [&](auto& p) {
             p.insert(p.begin() + at(3), Foreign(p[2].end, performance_.notes[4].note));
         },
         {},
         {2},
         {}},
        {"a wrong note", [&](auto& p) { p[9].hz *= 1.06; }, {9}, {8}, {9}},
        // 5 and the first of "4 4": of two equal notes with one played, the first is the one.
        {"two missed in a row",
         [&](auto& p) { p.erase(p.begin() + at(20), p.begin() + at(22)); },
         {20, 22},
         {},
         {}},
        {"the last note missed",
         [&](auto& p) { p.pop_back(); },
         {static_cast<int>(performance_.notes.size()) - 1},
         {},
         {}},
        // The note model heard a bow's noise or a leap as a note of no length.
        {"a note's first reading cut off from it",
         [&](auto& p) {
             HeardNote rest = p[5];
             rest.onset += 0.2;
             p[5].end = p[5].onset;
             p.insert(p.begin() + at(6), rest);
         },
         {},
         {},
         {}},
        {"a reading of another pitch at a leap",
         [&](auto& p) {
             p.insert(p.begin() + at(6), Foreign(p[6].onset, 30));
             p[6].end = p[6].onset;
         },
         {},
         {},
         {}},
    };
    for (const Case& c : cases) {
        std::vector<HeardNote> played =
            AsWritten([](int) { return -3.0; }, [](double t) { return t; });
        c.change(played);
        const ScoreFollower follower =
            Followed(ScoreFollower(performance_, reference_, FollowMode::Free), played);
        std::vector<int> missed, wrong, extraAfter;
        for (int k = 0; k < static_cast<int>(follower.Notes().size()); ++k) {
            const ScoredNote& note = follower.Notes()[k];
            if (note.verdict == NoteVerdict::Missed) {
                missed.push_back(k);
                if (note.wrongNote) {
                    wrong.push_back(k);
                }
            } else {
                EXPECT_EQ(note.verdict, NoteVerdict::Ok) << c.what << " " << k;
                EXPECT_NEAR(note.cents, -3.0, kExact) << c.what << " " << k;
            }
        }
        for (const ExtraNote& extra : follower.Extras()) {
            extraAfter.push_back(extra.after);
        }
        EXPECT_EQ(missed, c.missed) << c.what;
        EXPECT_EQ(extraAfter, c.extraAfter) << c.what;
        EXPECT_EQ(wrong, c.wrong) << c.what;
    }
}

TEST_F(ScoreFollowerTest, ANoteCutFromItsFirstReadingBeginsThere) {
    std::vector<HeardNote> played = AsWritten([](int) { return 0.0; }, [](double t) { return t; });
    HeardNote rest = played[4];
    rest.onset += 0.25;
    played[4].end = played[4].onset;
    played.insert(played.begin() + 5, rest);
    const ScoreFollower follower =
        Followed(ScoreFollower(performance_, reference_, FollowMode::InTime), played);
    EXPECT_NEAR(follower.Notes()[4].lagSeconds, 0.0, 1e-9);
    EXPECT_TRUE(follower.Extras().empty());
}

TEST_F(ScoreFollowerTest, AFreeRunLeftOffBeforeItsLastNoteIsOverAfterAQuietWhile) {
    // The last 1' not heard (the player stopped, or it merged with a note before it): after
    // 3 seconds of nothing (at ♩=60 more than two beats) the run is over; not while a note
    // sounds, nor with more than the last note to come, nor in time (its own end is its beat's).
    std::vector<HeardNote> played = AsWritten([](int) { return 0.0; }, [](double t) { return t; });
    played.pop_back();
    const double quiet = played.back().end;
    for (const FollowMode mode : {FollowMode::Free, FollowMode::InTime}) {
        PlayAlong run(score_, reference_, {.mode = mode}, 0.0);
        EXPECT_FALSE(run.LeftOff(100.0, false));  // nothing heard yet
        for (std::size_t k = 0; k + 1 < played.size(); ++k) {
            run.Hear(played[k]);
        }
        EXPECT_FALSE(run.LeftOff(quiet + 10.0, false));  // two notes to come
        run.Hear(played.back());
        const bool free = mode == FollowMode::Free;
        EXPECT_FALSE(run.LeftOff(quiet + 2.9, false));
        EXPECT_EQ(run.LeftOff(quiet + 3.1, false), free);
        EXPECT_FALSE(run.LeftOff(quiet + 3.1, true));
    }
}

TEST_F(ScoreFollowerTest, InTimeModeMeasuresEachOnsetAgainstItsBeat) {
    // Each onset 30 ms late, the eighth note 80 ms early; a missed note of a same-pitch pair is
    // told by its time.
    std::vector<HeardNote> played =
        AsWritten([](int) { return 0.0; }, [](double t) { return t + 1.03; });
    played[8].onset -= 0.11;
    played.erase(played.begin() + 2);  // the first 5 of "5 5"
    const ScoreFollower follower =
        Followed(ScoreFollower(performance_, reference_, FollowMode::InTime, 1.0), played);
    EXPECT_EQ(follower.Notes()[2].verdict, NoteVerdict::Missed);
    EXPECT_EQ(follower.Notes()[3].played, 2);
    EXPECT_NEAR(follower.Notes()[3].lagSeconds, 0.03, 1e-9);
    EXPECT_NEAR(follower.Notes()[8].lagSeconds, -0.08, 1e-9);

    // The clock learns after some notes that the first beat came 20 ms later: the notes so far
    // are aligned again, the same ones matched, each lag 20 ms less.
    ScoreFollower relearnt(performance_, reference_, FollowMode::InTime, 1.0);
    for (std::size_t k = 0; k < played.size(); ++k) {
        relearnt.Play(played[k]);
        if (k == 5) {
            relearnt.SetFirstOnset(1.02);
        }
    }
    relearnt.Finish();
    EXPECT_EQ(relearnt.FirstOnset(), 1.02);
    for (std::size_t k = 0; k < follower.Notes().size(); ++k) {
        EXPECT_EQ(relearnt.Notes()[k].played, follower.Notes()[k].played) << k;
        if (follower.Notes()[k].played >= 0) {
            EXPECT_NEAR(relearnt.Notes()[k].lagSeconds, follower.Notes()[k].lagSeconds - 0.02, 1e-9)
                << k;
        }
    }
}

TEST_F(ScoreFollowerTest, EachNoteIsMeasuredUnderTheKeyItIsWrittenIn) {
    // The same F#4 is 7 under 1 = G and 3 under 1 = D: just intonation puts the leading note
    // (15/8 above G) 11.73 cents below equal temperament, the major third (5/4 above D) 13.69.
    const Score modulating = *ParseJianpuText("1=G\n| 7, - - - |\n1=D\n| 3 - - - |").score;
    const Performance performance = Perform(modulating);
    ScoreFollower follower(performance, reference_, FollowMode::Free);
    const double hz = EqualTemperedFrequency(reference_.FreqOfA4(), 45);  // F#4, equal
    follower.Play({0.0, 3.0, hz});
    follower.Play({4.0, 7.0, hz});
    follower.Finish();
    EXPECT_NEAR(follower.Notes()[0].cents, -RatioCents(15.0 / 8.0) + 1100.0, 1e-9);
    EXPECT_NEAR(follower.Notes()[1].cents, -RatioCents(5.0 / 4.0) + 400.0, 1e-9);
}

TEST_F(ScoreFollowerTest, NotesAheadArePendingUntilTheTakeEnds) {
    ScoreFollower follower(performance_, reference_, FollowMode::Free);
    const std::vector<HeardNote> played =
        AsWritten([](int) { return 0.0; }, [](double t) { return t; });
    for (int k = 0; k < 6; ++k) {
        follower.Play(played[k]);
    }
    EXPECT_EQ(follower.Position(), 6);
    EXPECT_EQ(follower.Notes()[6].verdict, NoteVerdict::Pending);
    follower.Finish();
    EXPECT_EQ(follower.Notes()[6].verdict, NoteVerdict::Missed);
    EXPECT_EQ(follower.Notes().back().verdict, NoteVerdict::Missed);
}

TEST_F(ScoreFollowerTest, EachBarHasItsMeanAndWorstNote) {
    const ScoreFollower follower =
        Followed(ScoreFollower(performance_, reference_, FollowMode::Free),
                 AsWritten(Detune, [](double t) { return t; }));
    // Bar 2 (6 6 5 -) is notes 4..6: -18+24, -18+30, -18+36 cents.
    const BarFigures bar = follower.Bars().at(1);
    EXPECT_EQ(bar.matched, 3);
    EXPECT_EQ(bar.missed, 0);
    EXPECT_NEAR(bar.meanAbsCents, (6.0 + 12.0 + 18.0) / 3, kExact);
    EXPECT_EQ(bar.worst, 6);
    EXPECT_NEAR(bar.worstCents, 18.0, kExact);
}

}  // namespace
}  // namespace tonvara
