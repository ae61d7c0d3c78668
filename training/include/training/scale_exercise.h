#pragma once
// The scale-training run: after a three-second countdown, each target of the scale is sounded
// for one second, the player gets one second to play it, and then the latest pitch reading is
// scored once: the deviation in whole cents when its nearest note is the target, "(NG)"
// otherwise. At the end the average absolute deviation, or "NG" if any note failed.
//
// A plan may change three things: the open-string tuning the targets start from, a longer
// note (2 or 3 s to hear and as long to play) and the degree reference the deviation is
// measured from (its intonation profile, under the run's key). The default plan is the run
// described above.
//
// Devices, windows and time come in through the small interfaces below, so a whole run can be
// driven tick by tick. One thread: whichever runs the clock and calls Start and Stop.

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/pitch_reading.h"
#include "music/degree_reference.h"
#include "training/scale_model.h"

namespace tonvara {

// A periodic beat. After Start, onTick runs every period until Stop; never after Stop returns.
class TickClock {
  public:
    virtual ~TickClock() = default;
    virtual void Start(std::chrono::milliseconds period, std::function<void()> onTick) = 0;
    virtual void Stop() = 0;
};

// What a run shows.
class ExerciseView {
  public:
    virtual void ShowStatus(std::string_view text) = 0;
    // Every result back to "-", the whole list redrawn.
    virtual void ClearResults() = 0;
    // The target being sounded; -1 for none.
    virtual void SelectTarget(int position) = 0;
    // Takes effect when the target's row is next drawn.
    virtual void SetResult(int position, std::string_view text) = 0;
    // The key and scale choices and the Start button, which stay locked during a run.
    virtual void LockChoices(bool locked) = 0;

  protected:
    ~ExerciseView() = default;
};

// The reference tone: sound a note (replacing any other), and silence. play says whether the
// tone sounds: while the sound server is away it cannot, and the run waits at that note.
struct ExerciseSound {
    std::function<bool(int note)> play;
    std::function<void()> stop;
};

// The latest complete pitch reading; read once per scored note.
using PitchSource = std::function<PitchReading()>;

// Texts in the UI language. averageFormat contains "%d" where the average goes.
struct ExerciseTexts {
    std::string averageFormat;  // "Average %d (cent)"
    std::string centSuffix;     // "(cent)", after each note's "%d "
};

inline constexpr int kShortestTrainingNote = 1;  // seconds
inline constexpr int kLongestTrainingNote = 3;

struct ExercisePlan {
    int openStringOffset = 0;  // the targets start from this tuning's inner string
    int noteSeconds = 1;       // 1..3: how long each target sounds, and how long to play it
    // Where each note is meant to sound; the run measures under its own key ("1" is the run's
    // tonic), with this reference's A4 and intonation profile.
    DegreeReference reference;
};

// A run that went to its end: each target's note and score (none where it failed), and the
// average absolute deviation shown (none when a note failed).
struct ExerciseRun {
    MusicKey key;
    ScaleKind kind = ScaleKind::SevenNotes;
    std::vector<int> targets;
    std::vector<std::optional<int>> cents;
    std::optional<int> averageCents;
};

class ScaleExercise {
  public:
    static constexpr std::chrono::milliseconds kTickPeriod{1000};

    ScaleExercise(ExerciseView& view, TickClock& clock, ExerciseSound sound, PitchSource readPitch,
                  ExerciseTexts texts);
    ~ScaleExercise();
    ScaleExercise(const ScaleExercise&) = delete;
    ScaleExercise& operator=(const ScaleExercise&) = delete;

    // Clears the results, locks the choices and starts the countdown. Nothing during a run.
    void Start(MusicKey key, ScaleKind kind, ExercisePlan plan = {});
    // Ends a run (or tidies up after one): unlocks, stops the beat, clears the selection and the
    // status line and silences the tone. The results stay.
    void Stop();
    // The window is going: silence and stop the beat, and show nothing more.
    void Close();
    // Between Start and the run's end or Stop.
    bool Running() const { return running_; }
    // In a target's answer time: from its tone's end until it is scored. What the player plays
    // then is the player's answer; the rest of a run is the countdown and the tones.
    bool Answering() const { return answering_; }
    // The key of the run going, or of the last one.
    MusicKey Key() const { return key_; }
    // Told of every run that reaches its end (not of a stopped one), after it is shown.
    void SetRunListener(std::function<void(const ExerciseRun&)> listener) {
        runListener_ = std::move(listener);
    }

  private:
    void Tick();
    void Score(int position, int target);
    void Finish();

    ExerciseView& view_;
    TickClock& clock_;
    ExerciseSound sound_;
    PitchSource readPitch_;
    ExerciseTexts texts_;
    bool running_ = false;
    bool answering_ = false;
    MusicKey key_ = kDefaultScaleKey;
    ScaleKind kind_ = ScaleKind::SevenNotes;
    ExercisePlan plan_;
    // -3 at Start; from 0 on, each target takes 2 * noteSeconds + 1 steps: sounding from its
    // first, silence from its noteSeconds-th, and the score on its last.
    int step_ = 0;
    // Absolute deviations scored so far; -1 once a note has failed.
    int deviationSum_ = 0;
    ExerciseRun run_;
    std::function<void(const ExerciseRun&)> runListener_;
};

}  // namespace tonvara
