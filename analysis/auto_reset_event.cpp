/*
 * A flag under a mutex: a signal sent before the wait is kept, repeated ones merge, and a
 * successful wait clears it.
 */
#include "analysis/auto_reset_event.h"

namespace tonvara {

void AutoResetEvent::Signal() {
    {
        std::lock_guard lock(mutex_);
        signalled_ = true;
    }
    cv_.notify_one();
}

bool AutoResetEvent::WaitFor(std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    if (!cv_.wait_for(lock, timeout, [this] { return signalled_; }))
        return false;
    signalled_ = false;
    return true;
}

}  // namespace tonvara
