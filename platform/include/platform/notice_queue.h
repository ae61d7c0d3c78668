#pragma once
// A plain event loop for device notices: devices post into it from their own threads (the
// libpulse server thread among them), and the owning thread runs the tasks when it chooses.
// Serves the UI loop (app/core/ui_notice_loop.h), tests (run by hand, deterministic), the terminal
// tuner's main loop and worker threads that have no other loop.
//
// Posting takes no lock and allocates nothing: a task goes into a ring of slots made once (a
// ticket taken with one atomic step orders every post), and an eventfd wakes the owner. The
// ring is far larger than the notices the devices can have waiting at once (each posts one per
// queued buffer, the pass bus one per delivery); were it ever full, a poster would wait for the
// owner to run some. Tasks run in the order they were posted.

#include <atomic>
#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>

#include "platform/audio_device.h"

namespace tonvara {

class NoticeQueue {
  public:
    // How many tasks may wait at once.
    static constexpr std::size_t kCapacity = 4096;

    NoticeQueue();
    ~NoticeQueue();
    NoticeQueue(const NoticeQueue&) = delete;
    NoticeQueue& operator=(const NoticeQueue&) = delete;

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
    // Readable while a task may be waiting: for an owner that waits in a loop of its own (the
    // UI loop watches it). The owner's next RunPending or RunOne reads it empty. Negative when
    // no descriptor was left for it; the queue then works without.
    int WakeDescriptor() const { return wakeFd_; }

  private:
    struct Slot {
        // The ticket this slot waits to be written for, plus one once written.
        std::atomic<std::size_t> sequence{0};
        std::function<void()> task;
    };

    // The oldest task, if it has been written; the owner's thread.
    bool TakeOldest(std::function<void()>& task);
    void ClearWake() const;

    std::unique_ptr<Slot[]> slots_;
    std::atomic<std::size_t> nextTicket_{0};
    std::size_t oldest_ = 0;             // the owner's thread only
    std::atomic<std::size_t> taken_{0};  // how many have been taken, for Pending()
    int wakeFd_ = -1;
};

}  // namespace tonvara
