#pragma once
// The run's practice as the windowed program keeps it: the history, whose troubles are said once
// through the context's messages; the recorder on the tuner's analysis passes, under the
// player's setup, what is heard during a scale-training run counting as training and what the
// file player plays as the file's; and
// the openers of scale training, whose finished runs are kept, and of the practice window. The
// audio and the context outlive it. UI thread only.

#include <QPointer>
#include <filesystem>
#include <memory>

#include "analysis/pass_bus.h"
#include "app/app_context.h"
#include "audio/source_selection.h"
#include "audio/tone_player.h"
#include "history/practice_history.h"
#include "history/practice_recorder.h"

namespace tonvara {

class PracticeWindow;
class ScaleTrainingDialog;

// The parts of the audio engine the run's practice hears and sounds.
struct PracticeAudio {
    PassBus& passes;                   // the tuner's
    const SourceSelection& selection;  // the file the microphone plays along with, if any
    TonePlayer& tones;                 // scale training's
};

class PracticeRun {
  public:
    // historyPath: the history's file; an empty path keeps no history.
    PracticeRun(PracticeAudio audio, AppContext& context, const std::filesystem::path& historyPath);
    // Takes the openers back from the context.
    ~PracticeRun();
    PracticeRun(const PracticeRun&) = delete;
    PracticeRun& operator=(const PracticeRun&) = delete;

    // No pass comes any more: the note still held ends the session.
    void Finish() { recorder_.Finish(); }

    PracticeHistory& History() { return history_; }
    PracticeRecorder& Recorder() { return recorder_; }
    // The practice window, while it is open.
    PracticeWindow* Window() const;

  private:
    AppContext& context_;
    PracticeHistory history_;
    PracticeRecorder recorder_;
    std::shared_ptr<QPointer<ScaleTrainingDialog>> scaleTraining_;
    std::shared_ptr<QPointer<PracticeWindow>> window_;
    PassSubscription passes_;
};

}  // namespace tonvara
