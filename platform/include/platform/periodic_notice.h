#pragma once
// A task run on an owner's loop at a steady period, from a thread of its own that only waits and
// posts: core code's own timer where no event loop of its own is at hand. At most one run waits
// in the loop at a time; a run still queued when the timer stops finds it stopped and does
// nothing. Start and Stop on the owner's thread.

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/audio_device.h"

namespace tonvara {

class PeriodicNotice {
  public:
    // post: the owner's loop, which must outlive every run posted; task: what runs there.
    PeriodicNotice(NoticeExecutor post, std::chrono::milliseconds period,
                   std::function<void()> task);
    ~PeriodicNotice();  // stops
    PeriodicNotice(const PeriodicNotice&) = delete;
    PeriodicNotice& operator=(const PeriodicNotice&) = delete;

    // The first run comes one period from now. Nothing if running.
    void Start();
    // Waits for the thread to end; no run comes afterwards. Nothing if stopped.
    void Stop();
    bool IsRunning() const { return thread_.joinable(); }

  private:
    struct Shared;

    NoticeExecutor post_;
    std::chrono::milliseconds period_;
    std::shared_ptr<Shared> shared_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace tonvara
