/*
 * Runs a scale-playing exercise as a state machine advanced by clock ticks. Start fixes the key,
 * kind and plan and arms the clock; Tick counts down, then derives from step_ and the plan which
 * note is due and whether to sound it, listen or score. Score gathers results in run_ and
 * deviationSum_, and Finish turns them into an average or "NG" and hands the run to the listener.
 * Stop and Close end a run early without reporting it.
 */
#include "training/scale_exercise.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace tonvara {
namespace {

constexpr int kCountdownSteps = 3;
// Negative, so no sum of absolute deviations can equal it; once set, it lasts until the next
// Start.
constexpr int kFailedSum = -1;

std::string WithNumber(std::string format, int number) {
    if (const std::size_t at = format.find("%d"); at != std::string::npos) {
        format.replace(at, 2, std::to_string(number));
    }
    return format;
}

}  // namespace

ScaleExercise::ScaleExercise(ExerciseView& view, TickClock& clock, ExerciseSound sound,
                             PitchSource readPitch, ExerciseTexts texts)
    : view_(view),
      clock_(clock),
      sound_(std::move(sound)),
      readPitch_(std::move(readPitch)),
      texts_(std::move(texts)) {}

ScaleExercise::~ScaleExercise() {
    // The tick callback captures this, so the clock must not fire once the object is gone.
    clock_.Stop();
}

void ScaleExercise::Start(MusicKey key, ScaleKind kind, ExercisePlan plan) {
    if (running_) {
        return;
    }
    running_ = true;
    key_ = key;
    kind_ = kind;
    plan_ = std::move(plan);
    plan_.reference = plan_.reference.InKey(key);
    plan_.noteSeconds = std::clamp(plan_.noteSeconds, kShortestTrainingNote, kLongestTrainingNote);
    view_.ClearResults();
    view_.LockChoices(true);
    deviationSum_ = 0;
    run_ = ExerciseRun{key, kind, {}, {}, std::nullopt};
    // Negative steps are the countdown: ticks at -3, -2 and -1 show 3, 2 and 1, and step 0 begins
    // the first note.
    step_ = -kCountdownSteps;
    clock_.Start(kTickPeriod, [this] { Tick(); });
}

void ScaleExercise::Stop() {
    running_ = false;
    answering_ = false;
    view_.LockChoices(false);
    clock_.Stop();
    view_.SelectTarget(-1);
    sound_.stop();
    view_.ShowStatus("");
}

void ScaleExercise::Close() {
    running_ = false;
    answering_ = false;
    sound_.stop();
    clock_.Stop();
}

void ScaleExercise::Tick() {
    if (step_ < 0) {
        view_.ShowStatus(std::to_string(-step_));
        ++step_;
        return;
    }
    if (step_ == 0) {
        view_.ShowStatus("");
    }
    // With noteSeconds 2 a note takes 5 ticks: phase 0 sounds it, phase 2 silences it and opens
    // the answer, phase 4 scores it. Step 7 is thus position 1, phase 2.
    const int stepsPerNote = 2 * plan_.noteSeconds + 1;
    const int position = step_ / stepsPerNote;
    const int phase = step_ % stepsPerNote;
    const int target = TargetAt(kind_, key_, position, plan_.openStringOffset);
    if (phase == 0) {
        if (target == 0) {
            Finish();
            return;
        }
        // Without its tone the player has nothing to match: the run waits here, a try a tick,
        // and goes on from this note once the tone sounds again.
        if (!sound_.play(target)) {
            return;
        }
        view_.SelectTarget(position);
    } else if (phase == plan_.noteSeconds) {
        sound_.stop();
        answering_ = true;
    } else if (phase == stepsPerNote - 1) {
        Score(position, target);
        answering_ = false;
    }
    ++step_;
}

void ScaleExercise::Score(int position, int target) {
    const PitchReading reading = readPitch_();
    // The nearest note lies within about half a semitone; anything further out (NaN too) cannot
    // be a reading of the target, nor can a pass that heard no note.
    const bool recognised =
        reading.hasPitch && reading.noteIndex == target && std::abs(reading.deviationCents) < 100.0;
    // A miss still adds an entry to both lists, so targets and cents match index for index.
    run_.targets.push_back(target);
    run_.cents.emplace_back();
    if (!recognised) {
        view_.SetResult(position, "(NG)");
        deviationSum_ = kFailedSum;
        return;
    }
    const double fromReference = plan_.reference.FromEqualDeviation(reading.deviationCents, target);
    const int cents = static_cast<int>(fromReference);  // toward zero: -7.9 is -7
    run_.cents.back() = cents;
    view_.SetResult(position, std::to_string(cents) + " " + texts_.centSuffix);
    if (deviationSum_ >= 0) {
        deviationSum_ += std::abs(cents);
    }
}

void ScaleExercise::Finish() {
    // Must come first: Stop clears the status line, which would wipe the result shown below.
    Stop();
    if (deviationSum_ < 0) {
        view_.ShowStatus("NG");
    } else {
        // Integer division drops the fraction: a sum of 100 over 15 notes gives 6.
        deviationSum_ /= DegreeCount(kind_);
        view_.ShowStatus(WithNumber(texts_.averageFormat, deviationSum_));
        run_.averageCents = deviationSum_;
    }
    if (runListener_) {
        runListener_(run_);
    }
}

}  // namespace tonvara
