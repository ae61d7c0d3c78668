/*
 * A first-in, first-out task queue that any thread may post to and its owner runs by hand. Tasks
 * sit in a circular buffer, count_ of them from head_ on, guarded by mutex_.
 */
#include "platform/notice_queue.h"

#include <utility>

namespace tonvara {

NoticeExecutor NoticeQueue::Executor() {
    // The executor keeps a bare pointer to the queue, which must outlive it.
    return [this](std::function<void()> task) { Post(std::move(task)); };
}

void NoticeQueue::Post(std::function<void()> task) {
    {
        std::lock_guard lock(mutex_);
        if (count_ == tasks_.size())
            GrowLocked();
        tasks_[(head_ + count_) % tasks_.size()] = std::move(task);
        ++count_;
    }
    posted_.notify_one();
}

// Also runs tasks posted by the tasks it runs, so one that keeps posting itself never lets it
// return.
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
        if (!posted_.wait_for(lock, timeout, [this] { return count_ > 0; })) {
            return false;
        }
        task = std::move(tasks_[head_]);
        // A moved-from function may still hold something; clearing it frees the slot's captures.
        tasks_[head_] = nullptr;
        head_ = (head_ + 1) % tasks_.size();
        --count_;
    }
    // Run outside the lock: the task may post again.
    task();
    return true;
}

std::size_t NoticeQueue::Pending() const {
    std::lock_guard lock(mutex_);
    return count_;
}

// Unrolls the ring: with 4 slots and head_ 3, slots 3, 0, 1, 2 move to 0 to 3. Doubling needs a
// buffer that is not empty.
void NoticeQueue::GrowLocked() {
    std::vector<std::function<void()>> grown(tasks_.size() * 2);
    for (std::size_t i = 0; i < count_; ++i)
        grown[i] = std::move(tasks_[(head_ + i) % tasks_.size()]);
    tasks_ = std::move(grown);
    head_ = 0;
}

}  // namespace tonvara
