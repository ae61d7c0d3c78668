// Takes of bundled pieces through the whole chain of --score (the note model's notes of the
// take, the follower, the table): played with known detunes, every note is matched and measured
// within 1.5 cents; a note left out is named missed and a note added named extra, and the rest
// still match. The takes are generated (exact truth); bench/score_evaluation measures fluidsynth
// renders of every bundled piece.
#include <gtest/gtest.h>

#include <random>
#include <sstream>

#include "headless/score_report.h"
#include "score/performance.h"
#include "score/score_file.h"
#include "tests/score/generated_take.h"

namespace tonvara {
namespace {

const std::string kPieces = TONVARA_PIECES;

struct Followed {
    Performance performance;
    std::vector<ScoredNote> notes;
    std::vector<ExtraNote> extras;
};

class ScoreTakeTest : public testing::Test {
  protected:
    Followed Follow(const std::string& piece, const test::TakeChanges& changes,
                    double tempoScale = 1.0) {
        score_ = *ReadScoreFile(kPieces + "/" + piece + ".jianpu").score;
        const DegreeReference reference(table_.FreqOfA4(), score_.Key());
        Followed followed{Perform(score_, tempoScale), {}, {}};
        const test::MelodyTake take = test::GeneratedTake(followed.performance, reference, changes);
        ScoreFollower follower(followed.performance, reference, FollowMode::Free);
        for (const HeardNote& note : HeardNotesOfTake(take.samples, reference)) {
            follower.Play(note);
        }
        follower.Finish();
        followed.notes = follower.Notes();
        followed.extras = follower.Extras();
        return followed;
    }

    Score score_;
    NoteTable table_;
};

// Practice tempo: 70 % of the score's, where an eighth of Ode to Joy lasts 0.45 s.
constexpr double kTempo = 0.7;

std::vector<double> Detunes(std::size_t count, unsigned seed) {
    std::mt19937 random(seed);
    std::vector<double> detunes;
    for (std::size_t k = 0; k < count; ++k) {
        detunes.push_back(std::uniform_real_distribution<double>(-25.0, 25.0)(random));
    }
    return detunes;
}

TEST_F(ScoreTakeTest, EveryNoteMatchedAndMeasuredWithin1_5Cents) {
    for (const char* piece : {"ode-to-joy", "thirds-G-52"}) {
        for (const double vibrato : {0.0, 20.0}) {
            const std::vector<double> detunes = Detunes(200, 5);
            test::TakeChanges changes;
            changes.detuneCents = detunes;
            changes.vibratoCents = vibrato;
            const Followed followed = Follow(piece, changes, kTempo);
            ASSERT_FALSE(followed.notes.empty());
            EXPECT_TRUE(followed.extras.empty()) << piece;
            for (std::size_t k = 0; k < followed.notes.size(); ++k) {
                ASSERT_GE(followed.notes[k].played, 0) << piece << " note " << k + 1;
                EXPECT_NEAR(followed.notes[k].cents, detunes[k], 1.5)
                    << piece << " note " << k + 1 << " vibrato " << vibrato;
            }
        }
    }
}

TEST_F(ScoreTakeTest, ANoteLeftOutIsMissedAndANoteAddedIsExtra) {
    // Note 6 of Ode to Joy (4 in bar 2) left out; a #1' (not in the piece) after note 20.
    test::TakeChanges changes;
    changes.dropped = {5};
    changes.added = {{19, 54}};
    const Followed followed = Follow("ode-to-joy", changes);
    for (std::size_t k = 0; k < followed.notes.size(); ++k) {
        EXPECT_EQ(followed.notes[k].verdict == NoteVerdict::Missed, k == 5) << "note " << k + 1;
    }
    ASSERT_EQ(followed.extras.size(), 1u);
    EXPECT_EQ(followed.extras[0].after, 19);
    EXPECT_EQ(table_.FrequencyToNoteIndex(followed.extras[0].hz), 54);
}

}  // namespace
}  // namespace tonvara
