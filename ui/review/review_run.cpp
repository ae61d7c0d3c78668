/*
 * Opens the review window for a saved take or for the recording in memory, one window at a time.
 * The constructor puts a callback to Open in the shared context and the destructor takes it out
 * again, so the context must outlive this object.
 */
#include "ui/review/review_run.h"

#include <QFileInfo>
#include <QWidget>

#include "ui/common/ui_text.h"
#include "ui/review/review_window.h"

namespace tonvara {

ReviewRun::ReviewRun(ReviewAudio audio, AppContext& context) : audio_(audio), context_(context) {
    context.reviewTake = [this](const std::string& file, QWidget* parent) { Open(file, parent); };
}

ReviewRun::~ReviewRun() {
    // The callback captures this, so it goes first. The window may already have deleted itself on
    // closing; the pointer is then null and the delete does nothing.
    context_.reviewTake = {};
    delete window_.data();
}

ReviewWindow* ReviewRun::Window() const {
    return window_.data();
}

void ReviewRun::Open(const std::string& file, QWidget* parent) {
    std::unique_ptr<TakeAnalysisRun> run;
    QString title;
    const DegreeReference reference = context_.setup.Degrees();
    if (file.empty()) {
        // The recording as it stands: playback of it stops, as for saving it.
        RecordingStore& store = audio_.store;
        audio_.player.StopPlayer();
        if (!store.LineariseStore()) {
            context_.messages.Warning(std::string(Text(TextId::NoRecordedData, context_.language)));
            return;
        }
        const std::span<const std::int16_t> samples = store.LinearSamples();
        // The samples are copied, so later changes to the store cannot reach the analysis.
        run = std::make_unique<TakeAnalysisRun>(
            std::make_shared<const std::vector<std::int16_t>>(samples.begin(), samples.end()),
            reference);
        title = UiText(TextId::ReviewLoopRecording, context_.language);
    } else {
        run = std::make_unique<TakeAnalysisRun>(file, reference);
        title = QFileInfo(QString::fromStdString(file)).fileName();
    }
    // The earlier window goes only here, so it survives a failed attempt above. Its destructor
    // stops its own playback before the next window gets the same player.
    delete window_.data();
    window_ = new ReviewWindow(std::move(run), title, context_.setup, context_.language,
                               context_.notation, audio_.takePlayer,
                               parent != nullptr ? parent->window() : nullptr);
    window_->show();
    window_->raise();
    window_->activateWindow();
}

}  // namespace tonvara
