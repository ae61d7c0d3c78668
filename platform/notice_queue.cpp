#include "platform/notice_queue.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdint>
#include <thread>
#include <utility>

namespace tonvara {

NoticeQueue::NoticeQueue()
    : slots_(std::make_unique<Slot[]>(kCapacity)), wakeFd_(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {
    for (std::size_t i = 0; i < kCapacity; ++i)
        slots_[i].sequence.store(i, std::memory_order_relaxed);
}

NoticeQueue::~NoticeQueue() {
    if (wakeFd_ >= 0)
        close(wakeFd_);
}

NoticeExecutor NoticeQueue::Executor() {
    // The executor keeps a bare pointer to the queue, which must outlive it.
    return [this](std::function<void()> task) { Post(std::move(task)); };
}

void NoticeQueue::Post(std::function<void()> task) {
    const std::size_t ticket = nextTicket_.fetch_add(1, std::memory_order_relaxed);
    Slot& slot = slots_[ticket % kCapacity];
    // Free once the task a lap before has been taken; only a full ring waits here.
    while (slot.sequence.load(std::memory_order_acquire) != ticket)
        std::this_thread::yield();
    slot.task = std::move(task);
    slot.sequence.store(ticket + 1, std::memory_order_release);
    if (wakeFd_ < 0)
        return;
    const std::uint64_t one = 1;
    // The counter only saturates after 2^64 - 1 unread wake-ups, so the write cannot fail here.
    [[maybe_unused]] const ssize_t written = write(wakeFd_, &one, sizeof one);
}

bool NoticeQueue::TakeOldest(std::function<void()>& task) {
    Slot& slot = slots_[oldest_ % kCapacity];
    // A poster that took the ticket but has not written it yet wakes the owner once it has.
    if (slot.sequence.load(std::memory_order_acquire) != oldest_ + 1)
        return false;
    task = std::move(slot.task);
    slot.task = nullptr;
    slot.sequence.store(oldest_ + kCapacity, std::memory_order_release);
    ++oldest_;
    taken_.store(oldest_, std::memory_order_relaxed);
    return true;
}

void NoticeQueue::ClearWake() const {
    if (wakeFd_ < 0)
        return;
    std::uint64_t wakeUps = 0;
    [[maybe_unused]] const ssize_t read = ::read(wakeFd_, &wakeUps, sizeof wakeUps);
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
    const auto until = std::chrono::steady_clock::now() + timeout;
    std::function<void()> task;
    // Cleared before looking, so a task posted after the look wakes the next wait.
    ClearWake();
    while (!TakeOldest(task)) {
        const auto left =
            std::chrono::ceil<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
        if (left.count() <= 0 && timeout.count() > 0)
            return false;
        if (timeout.count() <= 0) {
            // A post under way (its ticket taken, its task not yet written) is waited for.
            if (nextTicket_.load(std::memory_order_acquire) == oldest_)
                return false;
            std::this_thread::yield();
            continue;
        }
        // Without a descriptor (none was left when the queue was made) the wait looks again
        // every millisecond.
        pollfd wake{wakeFd_, POLLIN, 0};
        if (wakeFd_ < 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        else if (poll(&wake, 1, static_cast<int>(left.count())) > 0)
            ClearWake();
    }
    // Run outside any bookkeeping: the task may post again.
    task();
    return true;
}

std::size_t NoticeQueue::Pending() const {
    return nextTicket_.load(std::memory_order_acquire) - taken_.load(std::memory_order_relaxed);
}

}  // namespace tonvara
