#pragma once
// A plain event loop for device notices: devices post into it from their own threads, and the
// owning thread runs the tasks when it chooses. Serves tests (run by hand, deterministic), the
// terminal tuner's main loop and worker threads that have no other loop. Posting allocates
// nothing once the queue has grown to the most tasks ever waiting at once.

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <vector>

#include "platform/audio_device.h"

namespace tonvara {

class NoticeQueue {
  public:
    // An executor posting into this queue; the queue must outlive every device given it.
    NoticeExecutor Executor();
    // Posts a task. Any thread.
    void Post(std::function<void()> task);
    // Runs queued tasks until none is left, including tasks they post. Returns how many ran.
    // Owner's thread.
    std::size_t RunPending();
    // Waits up to `timeout` for a task and runs one. False if none came. Owner's thread.
    bool RunOne(std::chrono::milliseconds timeout);
    std::size_t Pending() const;

  private:
    mutable std::mutex mutex_;
    std::condition_variable posted_;
    void GrowLocked();

    // A ring: tasks_[head_] is the oldest of count_ waiting tasks.
    std::vector<std::function<void()>> tasks_ = std::vector<std::function<void()>>(64);
    std::size_t head_ = 0;
    std::size_t count_ = 0;
};

}  // namespace tonvara
