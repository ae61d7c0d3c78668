#include "platform/notice_queue.h"

#include <utility>

namespace tonvara {

NoticeExecutor NoticeQueue::Executor() {
    return [this](std::function<void()> task) { Post(std::move(task)); };
}

void NoticeQueue::Post(std::function<void()> task) {
    {
        std::lock_guard lock(mutex_);
        tasks_.push_back(std::move(task));
    }
    posted_.notify_one();
}

std::size_t NoticeQueue::RunPending() {
    std::size_t ran = 0;
    while (RunOne(std::chrono::milliseconds(0))) {
        ++ran;
    }
    return ran;
}

bool NoticeQueue::RunOne(std::chrono::milliseconds timeout) {
    std::function<void()> task;
    {
        std::unique_lock lock(mutex_);
        if (!posted_.wait_for(lock, timeout, [this] { return !tasks_.empty(); })) {
            return false;
        }
        task = std::move(tasks_.front());
        tasks_.pop_front();
    }
    // Run outside the lock: the task may post again.
    task();
    return true;
}

std::size_t NoticeQueue::Pending() const {
    std::lock_guard lock(mutex_);
    return tasks_.size();
}

}  // namespace tonvara
