/*
 * Turns the tuner's analysis passes into notes and hands their starts and ends to the Pieces
 * window while it has a run going. The opener, the pass subscription and the note listeners share
 * one QPointer, so each tests the same window before using it. A pass that arrives with no run
 * going never reaches the note tracker.
 */
#include "ui/pieces/piece_run.h"

#include "ui/common/tool_window.h"
#include "ui/pieces/piece_window.h"

namespace tonvara {

PieceRun::PieceRun(PiecesAudio audio, AppContext& context, PracticeHistory& history)
    : context_(context), window_(std::make_shared<QPointer<PieceWindow>>()), notes_(NoteSetup{}) {
    // Only the notes' times and centres are read: the tracker's key and A4 do not matter.
    notes_.SetListeners(
        [this](const PlayedNote&) {
            if (PieceWindow* window = *window_; window != nullptr && window->Running()) {
                window->HearStart();
            }
        },
        [this](const PlayedNote& note, std::span<const double>) {
            PieceWindow* window = *window_;
            if (window != nullptr && window->Running()) {
                window->Hear({note.onsetSeconds, note.endSeconds, note.centreHz});
            }
        });
    passes_ = audio.passes.Subscribe([this](const AnalysisPass& pass) {
        if (*window_ != nullptr && (*window_)->Running()) {
            notes_.Hear(pass);
        }
    });
    context.tools.Set(Tool::Pieces, [window = window_, audio, &context, &history](QWidget* parent) {
        ShowToolWindow(*window, [&] {
            return new PieceWindow(audio, context, history, BundledPiecesFolder(),
                                   parent != nullptr ? parent->window() : nullptr);
        });
    });
}

PieceRun::~PieceRun() {
    context_.tools.Set(Tool::Pieces, {});
    // Deleting the window ends a run still going and records it, so history and audio must still
    // be alive here; a window already destroyed reads as null.
    delete window_->data();
}

PieceWindow* PieceRun::Window() const {
    return *window_;
}

}  // namespace tonvara
