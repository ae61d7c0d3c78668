#include "app/ui_notice_loop.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <cstdint>
#include <utility>

#include "app/ui_loop.h"

namespace tonvara {

UiNoticeLoop::UiNoticeLoop() : wakeFd_(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {
    if (wakeFd_ < 0)
        return;  // no descriptor left: Post falls back to Qt's queued calls
    wake_ = std::make_unique<QSocketNotifier>(wakeFd_, QSocketNotifier::Read);
    QObject::connect(wake_.get(), &QSocketNotifier::activated, [this] { RunPosted(); });
}

UiNoticeLoop::~UiNoticeLoop() {
    wake_.reset();
    if (wakeFd_ >= 0)
        close(wakeFd_);
}

NoticeExecutor UiNoticeLoop::Executor() {
    return [this](std::function<void()> task) { Post(std::move(task)); };
}

void UiNoticeLoop::Post(std::function<void()> task) {
    if (wakeFd_ < 0) {
        PostToUiLoop(std::move(task));
        return;
    }
    queue_.Post(std::move(task));
    const std::uint64_t one = 1;
    // The counter only saturates after 2^64 - 1 unread wake-ups, so the write cannot fail here.
    [[maybe_unused]] const ssize_t written = write(wakeFd_, &one, sizeof one);
}

void UiNoticeLoop::RunPosted() {
    std::uint64_t wakeUps = 0;
    [[maybe_unused]] const ssize_t read = ::read(wakeFd_, &wakeUps, sizeof wakeUps);
    queue_.RunPending();
}

}  // namespace tonvara
