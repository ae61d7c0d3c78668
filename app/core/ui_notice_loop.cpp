/*
 * Runs posted tasks on the Qt event loop: a notifier watches the queue's wake descriptor and runs
 * what is pending when it becomes readable.
 */
#include "app/core/ui_notice_loop.h"

#include <QSocketNotifier>
#include <utility>

#include "app/core/ui_loop.h"

namespace tonvara {

UiNoticeLoop::UiNoticeLoop() {
    if (queue_.WakeDescriptor() < 0)
        return;  // no descriptor left: Post falls back to Qt's queued calls
    wake_ = std::make_unique<QSocketNotifier>(queue_.WakeDescriptor(), QSocketNotifier::Read);
    QObject::connect(wake_.get(), &QSocketNotifier::activated, [this] { queue_.RunPending(); });
}

UiNoticeLoop::~UiNoticeLoop() = default;

NoticeExecutor UiNoticeLoop::Executor() {
    // The executor holds this object by pointer, so it must not be called after the loop is
    // destroyed.
    return [this](std::function<void()> task) { Post(std::move(task)); };
}

void UiNoticeLoop::Post(std::function<void()> task) {
    if (!wake_) {
        PostToUiLoop(std::move(task));
        return;
    }
    queue_.Post(std::move(task));
}

}  // namespace tonvara
