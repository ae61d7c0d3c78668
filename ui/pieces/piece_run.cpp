#include "ui/piece_run.h"

#include "ui/piece_window.h"
#include "ui/tool_window.h"

namespace tonvara {

PieceRun::PieceRun(AudioEngine& engine, AppContext& context, PracticeHistory& history)
    : context_(context), window_(std::make_shared<QPointer<PieceWindow>>()) {
    context.tools.Set(
        Tool::Pieces, [window = window_, &engine, &context, &history](QWidget* parent) {
            ShowToolWindow(*window, [&] {
                return new PieceWindow(engine, context, history, BundledPiecesFolder(),
                                       parent != nullptr ? parent->window() : nullptr);
            });
        });
}

PieceRun::~PieceRun() {
    context_.tools.Set(Tool::Pieces, {});
    delete window_->data();
}

PieceWindow* PieceRun::Window() const {
    return *window_;
}

}  // namespace tonvara
