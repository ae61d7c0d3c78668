#pragma once
// The run's pieces as the windowed program keeps them: the opener of the Pieces window, whose
// runs go into the practice history, and the note model on the tuner's passes, whose notes
// (of every kind, as headless/score_report.h takes them) are handed to the window as they end
// while it plays along. The audio, the context and the history outlive it. UI thread only.

#include <QPointer>
#include <memory>

#include "analysis/pass_bus.h"
#include "app/core/app_context.h"
#include "notes/note_tracker.h"
#include "ui/pieces/pieces_audio.h"

namespace tonvara {

class PieceWindow;
class PracticeHistory;

class PieceRun {
  public:
    PieceRun(PiecesAudio audio, AppContext& context, PracticeHistory& history);
    // Takes the opener back from the context.
    ~PieceRun();
    PieceRun(const PieceRun&) = delete;
    PieceRun& operator=(const PieceRun&) = delete;

    // The Pieces window, while it is open.
    PieceWindow* Window() const;

  private:
    AppContext& context_;
    std::shared_ptr<QPointer<PieceWindow>> window_;
    NoteTracker notes_;
    PassSubscription passes_;
};

}  // namespace tonvara
