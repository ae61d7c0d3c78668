// The table of a take scored against a score, line by line: played notes with their onsets and
// cents, the verdicts at the tolerance's edges, a missed and a wrong note, and an extra one
// named by the note it lies nearest; the notes not reached at the end are missed.
#include <gtest/gtest.h>

#include <sstream>

#include "headless/score_report.h"
#include "music/note_table.h"
#include "score/jianpu_text.h"
#include "score/performance.h"

namespace tonvara {
namespace {

TEST(ScoreReport, OneLinePerScoreNoteThenTheExtraNotes) {
    const Score score = *ParseJianpuText("1=D 2/4 ♩=60\n| 5, #4 | b7 1' |").score;
    const Performance performance = Perform(score);
    const NoteTable table;
    const DegreeReference reference(kDefaultFreqOfA4, score.Key());
    const auto at = [&](int k, double cents) {
        return ShiftByCents(reference.NoteReferenceHz(performance.notes[k].note), cents);
    };
    ScoreFollower follower(performance, reference, FollowMode::Free);
    follower.Play({0.512, 0.9, at(0, 9.99)});
    follower.Play({1.25, 1.4, ShiftByCents(reference.NoteReferenceHz(49), 20.0)});  // extra Bb4
    follower.Play({1.5, 1.9, at(1, 10.02)});
    follower.Play({2.5, 2.9, at(2, 100.0)});  // a wrong note: 7 for b7
    follower.Play({3.5, 3.9, at(3, -10.02)});
    follower.Finish();
    std::ostringstream out;
    WriteScoreReport(out, follower, reference);
    EXPECT_EQ(out.str(),
              "index\tbar\tdegree\toctave\tonset\tcents\tverdict\n"
              "1\t1\t5\t3\t0.512\t9.99\tok\n"
              "2\t1\t#4\t4\t1.500\t10.02\tsharp\n"
              "3\t2\tb7\t5\t-\t-\tmissed\n"
              "4\t2\t1\t5\t3.500\t-10.02\tflat\n"
              "-\t1\t#5\t4\t1.250\t20.00\textra\n"
              "-\t2\t7\t5\t2.500\t0.00\textra\n");
}

}  // namespace
}  // namespace tonvara
