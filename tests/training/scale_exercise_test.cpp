// A scale-training run driven tick by tick: countdown, when each tone sounds and stops, when
// the reading is taken, how it is scored and averaged, and Stop at any moment.
#include "training/scale_exercise.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "music/open_strings.h"
#include "tests/support/manual_clock.h"

namespace tonvara {
namespace {

// Keeps the latest value the exercise showed for each part of the view, so a test can look at the
// state after any tick. Earlier values are overwritten.
class RecordingView final : public ExerciseView {
  public:
    void ShowStatus(std::string_view text) override { status = text; }
    // Resets the full kMaxScaleTargets entries whatever the scale, so a shorter scale leaves
    // dashes behind its own targets.
    void ClearResults() override { results.assign(kMaxScaleTargets, "-"); }
    void SelectTarget(int position) override { selection = position; }
    // A position outside the list throws from at() and so fails the test instead of writing past
    // the end.
    void SetResult(int position, std::string_view text) override { results.at(position) = text; }
    void LockChoices(bool locked) override { this->locked = locked; }

    std::string status;
    std::vector<std::string> results = std::vector<std::string>(kMaxScaleTargets, "-");
    int selection = -1;
    bool locked = false;
};

// What the player does after hearing target `position`, which sounded as `note`.
using Playing = std::function<PitchReading(int note, int position)>;

PitchReading Reading(int note, double cents) {
    PitchReading reading;
    reading.noteIndex = note;
    reading.deviationCents = cents;
    return reading;
}

// Plays every heard note `cents[position]` off.
Playing PlaysOff(std::vector<double> cents) {
    // The list is copied into the function, so a temporary may be passed. It needs an entry for
    // each target that gets read: at() throws for a position beyond it.
    return [cents](int note, int position) { return Reading(note, cents.at(position)); };
}

// Drives the exercise with a hand-fired clock and callbacks that log into the fixture. A tick
// fires the clock; the exercise then calls back to sound a note, silence it or take a reading, and
// the log records the tick at which a note sounded or a reading was taken. The reading comes from
// playing_, which a test replaces to decide how well the player plays.
class ScaleExerciseTest : public testing::Test {
  protected:
    ScaleExerciseTest()
        : exercise_(view_, clock_,
                    {[this](int note) {
                         // A refused play returns before anything is logged, so sounded_ holds
                         // only tones that really sounded.
                         if (soundRefusals_ > 0) {
                             --soundRefusals_;
                             return false;
                         }
                         tone_ = note;
                         sounded_.push_back({tick_, note});
                         return true;
                     },
                     [this] { tone_ = 0; }},
                    [this] {
                        readAt_.push_back(tick_);
                        // The target's position is not passed in but derived from the log: after
                        // three tones it is 2. This holds as long as a tone has sounded before the
                        // reading and sounded_ was emptied at the run's start.
                        return playing_(sounded_.back().note,
                                        static_cast<int>(sounded_.size()) - 1);
                    },
                    {"Average %d (cent)", "(cent)"}) {}

    void Ticks(int count) {
        for (int i = 0; i < count; ++i) {
            // Counted before the clock fires, so callbacks log the number of the tick they run in,
            // the first being 1.
            ++tick_;
            clock_.Fire();
        }
    }
    // Runs until the clock stops; returns the last tick.
    int RunToEnd() {
        // The bound ends the loop if a faulty exercise never stops its clock; a seven-note run at
        // the default length takes 49 ticks.
        while (clock_.running && tick_ < 1000) {
            Ticks(1);
        }
        return tick_;
    }
    // Starts a fresh run: tick and target counts from zero.
    void Start(ScaleKind kind, MusicKey key = kDefaultScaleKey, ExercisePlan plan = {}) {
        tick_ = 0;
        // Positions are counted from this list, so without the reset a second run in the same test
        // would ask playing_ for targets past the first run's last.
        sounded_.clear();
        readAt_.clear();
        exercise_.Start(MusicKey(key), kind, std::move(plan));
    }
    void Run(ScaleKind kind, Playing playing) {
        // Stays in force for later runs of the same test until it is replaced.
        playing_ = std::move(playing);
        Start(kind);
        RunToEnd();
    }
    std::vector<std::string> Results(ScaleKind kind) const {
        // Cuts off the dashes that a shorter scale leaves at the end of the list.
        return {view_.results.begin(), view_.results.begin() + DegreeCount(kind)};
    }

    struct Sounded {
        int tick;
        int note;
    };
    RecordingView view_;
    test::ManualClock clock_;
    int tick_ = 0;
    int tone_ = 0;           // the note sounding, 0 for silence
    int soundRefusals_ = 0;  // the next plays the tone cannot sound (its server is away)
    std::vector<Sounded> sounded_;
    std::vector<int> readAt_;
    Playing playing_ = PlaysOff(std::vector<double>(kMaxScaleTargets, 0.0));
    // Declared last because its constructor receives the view and the clock, and its callbacks use
    // the other fields: they are built before it and destroyed after it.
    ScaleExercise exercise_;
};

TEST_F(ScaleExerciseTest, CountdownThenSoundSilenceScoreForEveryTarget) {
    for (ScaleKind kind : {ScaleKind::SevenNotes, ScaleKind::FiveNotes}) {
        const int count = DegreeCount(kind);
        Start(kind);
        EXPECT_TRUE(view_.locked);
        EXPECT_EQ(clock_.period, std::chrono::milliseconds(1000));
        for (const char* shown : {"3", "2", "1"}) {
            Ticks(1);
            EXPECT_EQ(view_.status, shown);
        }
        EXPECT_TRUE(sounded_.empty());
        for (int k = 0; k < count; ++k) {
            // Each target takes three ticks at the default length: target 0 sounds on tick 4,
            // falls silent on 5 and is read on 6, and target 1 sounds on 7.
            Ticks(1);  // tick 4 + 3k
            EXPECT_EQ(tone_, TargetAt(kind, kDefaultScaleKey, k)) << k;
            EXPECT_EQ(view_.selection, k);
            Ticks(1);
            EXPECT_EQ(tone_, 0) << k;
            Ticks(1);
            EXPECT_EQ(readAt_.size(), static_cast<std::size_t>(k + 1));
            EXPECT_EQ(readAt_.back(), 6 + 3 * k);
        }
        // The last score does not end the run. One more tick follows, and only that one stops the
        // clock, unlocks the choices and shows the average.
        EXPECT_EQ(view_.status, "");
        EXPECT_TRUE(clock_.running);
        Ticks(1);
        EXPECT_FALSE(clock_.running);
        // Three countdown ticks, three for each target and the closing one: 3 + 3 * 15 + 1 = 49,
        // and 3 + 3 * 11 + 1 = 37.
        EXPECT_EQ(tick_, kind == ScaleKind::SevenNotes ? 49 : 37);
        EXPECT_EQ(sounded_.size(), static_cast<std::size_t>(count));
        EXPECT_FALSE(view_.locked);
        EXPECT_EQ(view_.selection, -1);
        EXPECT_EQ(view_.status, "Average 0 (cent)");
    }
}

TEST_F(ScaleExerciseTest, WaitsAtANoteWhoseToneCannotSoundAndGoesOnFromItWhenItCan) {
    Start(ScaleKind::FiveNotes);
    Ticks(3 + 3);  // countdown, then the first note: sounded, silenced, scored
    // With one try a tick, the four refusals use up ticks 7 to 10, and the try on tick 11 is the
    // first to succeed.
    soundRefusals_ = 4;
    Ticks(4);  // the second note's tone cannot sound: nothing advances
    EXPECT_EQ(sounded_.size(), 1u);
    EXPECT_EQ(readAt_.size(), 1u);
    EXPECT_EQ(view_.results[1], "-");
    Ticks(1);
    ASSERT_EQ(sounded_.size(), 2u);
    EXPECT_EQ(sounded_.back().note, TargetAt(ScaleKind::FiveNotes, kDefaultScaleKey, 1));
    EXPECT_EQ(view_.selection, 1);
    RunToEnd();
    // The full count shows that the delayed note was neither skipped nor sounded twice, and the
    // zero average that waiting cost no score.
    EXPECT_EQ(sounded_.size(), static_cast<std::size_t>(DegreeCount(ScaleKind::FiveNotes)));
    EXPECT_EQ(view_.status, "Average 0 (cent)");
}

TEST_F(ScaleExerciseTest, ALongerNoteSoundsAndWaitsThatManySecondsFromTheTuningsInnerString) {
    for (const int seconds : {2, 3}) {
        SCOPED_TRACE(seconds);
        const MusicKey key{7};  // "1 = G" on the zhonghu: G3 upward
        Start(ScaleKind::FiveNotes, key,
              {.openStringOffset = kZhonghuTuning, .noteSeconds = seconds, .reference = {}});
        Ticks(3);
        // A note sounds for `seconds` ticks and is read `seconds` ticks after it falls silent, the
        // next one starting a tick later. With 2 seconds the first sounds on tick 4, stops on 6
        // and is read on 8, and the second sounds on 9. One second gives the usual cycle of 3.
        const int cycle = 2 * seconds + 1;
        for (int k = 0; k < DegreeCount(ScaleKind::FiveNotes); ++k) {
            Ticks(1);
            EXPECT_EQ(tone_, TargetAt(ScaleKind::FiveNotes, MusicKey(key), k, kZhonghuTuning)) << k;
            Ticks(seconds - 1);
            EXPECT_NE(tone_, 0) << k;  // still sounding
            Ticks(1);
            EXPECT_EQ(tone_, 0) << k;
            Ticks(seconds - 1);
            // Still only the earlier targets' readings: this one must not be taken before the full
            // wait is over.
            EXPECT_EQ(readAt_.size(), static_cast<std::size_t>(k));
            Ticks(1);
            EXPECT_EQ(readAt_.back(), 3 + cycle * (k + 1)) << k;
        }
        EXPECT_EQ(sounded_.front().note, 34);  // G3
        Ticks(1);
        EXPECT_FALSE(clock_.running);
    }
}

TEST_F(ScaleExerciseTest, ScoresAgainstTheProfileRelativeToTheRunsKey) {
    // Every note played exactly equal-tempered, in "1 = D": against just intonation each note
    // reads minus its step's offset (the 3, #F, is 13.69 cents sharp of a pure third). The
    // reference comes from a setup in C; the run measures in its own key.
    const DegreeReference justInC(kDefaultFreqOfA4, kKeyC, IntonationProfile::Just());
    playing_ = PlaysOff(std::vector<double>(kMaxScaleTargets, 0.0));
    Start(ScaleKind::SevenNotes, kKeyD, {.reference = justInC});
    RunToEnd();
    // The fractions are dropped toward zero: the pure 2 lies 3.91 cents above the tempered one, so
    // the tempered note scores -3.91, shown as -3. The pure 6 lies 15.64 below, which shows as 15.
    const std::vector<std::string> expected = {"0 (cent)",  "-3 (cent)", "13 (cent)", "1 (cent)",
                                               "-1 (cent)", "15 (cent)", "11 (cent)", "0 (cent)",
                                               "-3 (cent)", "13 (cent)", "1 (cent)",  "-1 (cent)",
                                               "15 (cent)", "11 (cent)", "0 (cent)"};
    EXPECT_EQ(Results(ScaleKind::SevenNotes), expected);
    // The quotient 5.87 is cut to 5, not rounded to 6.
    EXPECT_EQ(view_.status, "Average 5 (cent)");  // 88 / 15
    // Played pure, the same run scores zero throughout.
    const DegreeReference justInD = justInC.InKey(kKeyD);
    // Plays each note exactly where just intonation in D puts it. The run is still handed the
    // reference in C, so zero scores need the exercise to move it to D itself.
    playing_ = [&](int note, int) { return Reading(note, justInD.NoteOffsetCents(note)); };
    Start(ScaleKind::SevenNotes, kKeyD, {.reference = justInC});
    RunToEnd();
    EXPECT_EQ(view_.status, "Average 0 (cent)");
}

// The average is taken over sizes, not signed scores: in the first case the signed values add up
// to only 2, which would average to 0, while their sizes add up to 120. In the last, 49 and 1 give
// 50 / 11, cut to 4.
TEST_F(ScaleExerciseTest, ScoresWholeCentsAndAveragesTheirSizes) {
    const struct {
        const char* name;
        ScaleKind kind;
        std::vector<double> cents;
        std::vector<std::string> shown;
        std::string status;
    } cases[] = {
        {"seven-note, sum 120 over 15",
         ScaleKind::SevenNotes,
         {10, -10, 5, -5, 20, -20, 15, -15, 3, -3, 4, -4, 2, -2, 2},
         {"10 (cent)", "-10 (cent)", "5 (cent)", "-5 (cent)", "20 (cent)", "-20 (cent)",
          "15 (cent)", "-15 (cent)", "3 (cent)", "-3 (cent)", "4 (cent)", "-4 (cent)", "2 (cent)",
          "-2 (cent)", "2 (cent)"},
         "Average 8 (cent)"},
        // Fractions are dropped toward zero, before the sizes are summed.
        {"five-note, every note -7.9", ScaleKind::FiveNotes, std::vector<double>(11, -7.9),
         std::vector<std::string>(11, "-7 (cent)"), "Average 7 (cent)"},
        {"five-note, just under a cent either way",
         ScaleKind::FiveNotes,
         {0.99, -0.99, 0.4, -0.4, 49.6, 0, 0, 0, 0, 0, -1.0},
         {"0 (cent)", "0 (cent)", "0 (cent)", "0 (cent)", "49 (cent)", "0 (cent)", "0 (cent)",
          "0 (cent)", "0 (cent)", "0 (cent)", "-1 (cent)"},
         "Average 4 (cent)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one exercise, so each run also has to replace the scores the case before
        // it left in the view.
        Run(c.kind, PlaysOff(c.cents));
        EXPECT_EQ(Results(c.kind), c.shown);
        EXPECT_EQ(view_.status, c.status);
    }
}

TEST_F(ScaleExerciseTest, AnyUnrecognisedNoteFailsTheRun) {
    constexpr int kWrong = 4;
    const struct {
        const char* name;
        std::function<PitchReading(int note)> wrong;
    } cases[] = {
        {"an octave up", [](int note) { return Reading(note + 12, 0.0); }},
        {"the next note", [](int note) { return Reading(note + 1, -3.0); }},
        {"no usable deviation",
         [](int note) { return Reading(note, std::numeric_limits<double>::quiet_NaN()); }},
        {"no note heard",
         [](int note) {
             // The note and deviation are the right ones, so only the missing pitch can make this
             // reading fail.
             PitchReading silence = Reading(note, 0.0);
             silence.hasPitch = false;
             return silence;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Run(ScaleKind::SevenNotes, [&](int note, int position) {
            // The other targets are played alike and acceptably, so a failed run can only come
            // from the wrong one.
            return position == kWrong ? c.wrong(note) : Reading(note, 6.0);
        });
        std::vector<std::string> expected(15, "6 (cent)");
        // One miss does not cut the run short: the targets after it are still scored, and only the
        // status gives up the average.
        expected[kWrong] = "(NG)";
        EXPECT_EQ(Results(ScaleKind::SevenNotes), expected);
        EXPECT_EQ(view_.status, "NG");
    }
}

TEST_F(ScaleExerciseTest, ARunThatEndsIsToldWithEveryScoreAndAStoppedOneIsNot) {
    std::vector<ExerciseRun> told;
    exercise_.SetRunListener([&told](const ExerciseRun& run) { told.push_back(run); });
    Run(ScaleKind::FiveNotes, PlaysOff(std::vector<double>(11, -7.9)));
    ASSERT_EQ(told.size(), 1u);
    EXPECT_FALSE(exercise_.Running());
    EXPECT_EQ(told[0].kind, ScaleKind::FiveNotes);
    EXPECT_EQ(told[0].key, kDefaultScaleKey);
    ASSERT_EQ(told[0].targets.size(), 11u);
    EXPECT_EQ(told[0].targets[3], TargetAt(ScaleKind::FiveNotes, kDefaultScaleKey, 3));
    // The listener gets the same whole cents the view shows, -7.9 cut to -7, while the average of
    // their sizes is positive.
    EXPECT_EQ(told[0].cents, std::vector<std::optional<int>>(11, -7));
    EXPECT_EQ(told[0].averageCents, 7);

    Run(ScaleKind::SevenNotes, [](int note, int position) {
        return position == 2 ? Reading(note + 1, 0.0) : Reading(note, 6.0);
    });
    ASSERT_EQ(told.size(), 2u);
    // A missed target is told as an empty score, and that one gap also leaves the run without an
    // average, though it ran to its end.
    EXPECT_FALSE(told[1].cents[2]);
    EXPECT_EQ(told[1].cents[3], 6);
    EXPECT_FALSE(told[1].averageCents);

    Start(ScaleKind::SevenNotes);
    // Tick 8 silences the second target, so the run is stopped with one score given and the second
    // reading still to come.
    Ticks(8);
    EXPECT_TRUE(exercise_.Running());
    exercise_.Stop();
    EXPECT_EQ(told.size(), 2u);
}

TEST_F(ScaleExerciseTest, StopDuringTheCountdownLeavesEverythingAsItWas) {
    Start(ScaleKind::SevenNotes);
    // The countdown shows 3 on the first tick and 2 on the second, so no tone has been due yet.
    Ticks(2);
    EXPECT_EQ(view_.status, "2");
    exercise_.Stop();
    EXPECT_FALSE(clock_.running);
    EXPECT_FALSE(view_.locked);
    EXPECT_EQ(view_.status, "");
    EXPECT_TRUE(sounded_.empty());
    EXPECT_EQ(view_.results, std::vector<std::string>(kMaxScaleTargets, "-"));
}

TEST_F(ScaleExerciseTest, StopMidRunSilencesAndKeepsTheScoresSoFar) {
    // Three entries are enough: the run is stopped while target 2 sounds, before it is read.
    playing_ = PlaysOff({3, -4, 5});
    Start(ScaleKind::FiveNotes);
    Ticks(10);  // target 2 sounds
    EXPECT_NE(tone_, 0);
    // Calls the exercise directly, since the fixture's Start would also clear the log. Had this
    // started a run, the scores would have been reset, so the -4 below shows that it was ignored.
    exercise_.Start(kDefaultScaleKey, ScaleKind::SevenNotes);  // Start is locked during a run
    EXPECT_EQ(view_.results[1], "-4 (cent)");

    exercise_.Stop();
    EXPECT_EQ(tone_, 0);
    EXPECT_EQ(view_.selection, -1);
    EXPECT_FALSE(clock_.running);
    EXPECT_EQ(view_.status, "");
    EXPECT_EQ(Results(ScaleKind::FiveNotes)[0], "3 (cent)");
    // Target 2 was sounding but not yet read, so it keeps its dash.
    EXPECT_EQ(Results(ScaleKind::FiveNotes)[2], "-");

    // A new run starts from a clean list.
    exercise_.Start(kDefaultScaleKey, ScaleKind::FiveNotes);
    EXPECT_EQ(view_.results, std::vector<std::string>(kMaxScaleTargets, "-"));
    // Closing must end a run in progress just as Stop does; this one is still before its first
    // countdown tick.
    exercise_.Close();
    EXPECT_FALSE(clock_.running);
}

}  // namespace
}  // namespace tonvara
