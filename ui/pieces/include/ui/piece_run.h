#pragma once
// The run's pieces as the windowed program keeps them: the opener of the Pieces window, whose
// runs go into the practice history, and the notes heard, handed to it while it plays along.
// The engine, the context and the history outlive it. UI thread only.

#include <QPointer>
#include <memory>

#include "app/app_context.h"

namespace tonvara {

class AudioEngine;
class PieceWindow;
class PracticeHistory;

class PieceRun {
  public:
    PieceRun(AudioEngine& engine, AppContext& context, PracticeHistory& history);
    // Takes the opener back from the context.
    ~PieceRun();
    PieceRun(const PieceRun&) = delete;
    PieceRun& operator=(const PieceRun&) = delete;

    // The Pieces window, while it is open.
    PieceWindow* Window() const;

  private:
    AppContext& context_;
    std::shared_ptr<QPointer<PieceWindow>> window_;
};

}  // namespace tonvara
