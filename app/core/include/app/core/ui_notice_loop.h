#pragma once
// Device notices onto the UI thread without a lock or an allocation per notice: a posted task
// waits in a notice queue, whose eventfd wakes the UI loop, where Qt's own queued call would
// take a lock and allocate an event and a slot object for every block. Tasks run in the order
// they were posted.

#include <memory>

#include "platform/audio_device.h"
#include "platform/notice_queue.h"

class QSocketNotifier;

namespace tonvara {

class UiNoticeLoop {
  public:
    // Made on the UI thread once the application object exists; outlives every device it serves.
    UiNoticeLoop();
    ~UiNoticeLoop();
    UiNoticeLoop(const UiNoticeLoop&) = delete;
    UiNoticeLoop& operator=(const UiNoticeLoop&) = delete;

    // Posts from any thread; the task runs on the UI thread.
    NoticeExecutor Executor();

  private:
    void Post(std::function<void()> task);

    NoticeQueue queue_;
    std::unique_ptr<QSocketNotifier> wake_;
};

}  // namespace tonvara
