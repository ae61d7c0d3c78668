#pragma once
// The run's practice as the windowed program keeps it: the history, whose troubles are said once
// through the context's messages; the recorder on the tuner's analysis passes, under the
// player's setup: only what the player plays, in either analysis. The program's own sound
// (its tones, its drone alone) is left out, and so is the loop recording played back; in a
// scale-training run only the answers count, as training under the run's key; what the file
// player plays counts as the file's. And the openers of scale training, whose finished runs are
// kept, and of the practice window. The audio and the context outlive it. UI thread only.

#include <QPointer>
#include <filesystem>
#include <memory>

#include "analysis/pass_bus.h"
#include "app/core/app_context.h"
#include "audio/source_selection.h"
#include "audio/tone_player.h"
#include "history/practice_history.h"
#include "history/practice_recorder.h"

namespace tonvara {

class PracticeWindow;
class ScaleTrainingDialog;
class TickClock;

// The parts of the audio engine the run's practice hears and sounds.
struct PracticeAudio {
    PassBus& passes;                   // the tuner's
    const SourceSelection& selection;  // the file the microphone plays along with, if any
    TonePlayer& tones;                 // scale training's
};

class PracticeRun {
  public:
    // historyPath: the history's file; an empty path keeps no history. trainingClock: the beat
    // of scale training (a test's), by default a timer of the dialog's own; it outlives the run.
    PracticeRun(PracticeAudio audio, AppContext& context, const std::filesystem::path& historyPath,
                TickClock* trainingClock = nullptr);
    // Takes the openers back from the context.
    ~PracticeRun();
    PracticeRun(const PracticeRun&) = delete;
    PracticeRun& operator=(const PracticeRun&) = delete;

    // No pass comes any more: the note still held ends the session.
    void Finish() { recorder_.Finish(); }

    PracticeHistory& History() { return history_; }
    PracticeRecorder& Recorder() { return recorder_; }
    // The practice window and the scale-training window, while they are open.
    PracticeWindow* Window() const;
    ScaleTrainingDialog* ScaleTraining() const;

  private:
    AppContext& context_;
    PracticeHistory history_;
    PracticeRecorder recorder_;
    std::shared_ptr<QPointer<ScaleTrainingDialog>> scaleTraining_;
    std::shared_ptr<QPointer<PracticeWindow>> window_;
    PassSubscription passes_;
};

}  // namespace tonvara
