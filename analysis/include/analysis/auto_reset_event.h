#pragma once
// An event that wakes one waiter and resets itself; signals given while nobody waits collapse
// into one pending wake-up.

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace tonvara {

class AutoResetEvent {
  public:
    // Any thread.
    void Signal();
    // Waits up to timeout; true when signalled (the signal is consumed), false on time-out.
    bool WaitFor(std::chrono::milliseconds timeout);

  private:
    std::mutex mutex_;
    std::condition_variable cv_;
    bool signalled_ = false;
};

}  // namespace tonvara
