#include "platform/periodic_notice.h"

#include <atomic>
#include <utility>

namespace tonvara {

// What a posted run needs, kept alive by the runs still queued.
struct PeriodicNotice::Shared {
    explicit Shared(std::function<void()> run) : task(std::move(run)) {}
    const std::function<void()> task;
    bool stopped = false;              // the owner's thread only
    std::atomic<bool> waiting{false};  // a run is queued and has not run yet
};

PeriodicNotice::PeriodicNotice(NoticeExecutor post, std::chrono::milliseconds period,
                               std::function<void()> task)
    : post_(std::move(post)), period_(period), shared_(std::make_shared<Shared>(std::move(task))) {}

PeriodicNotice::~PeriodicNotice() {
    Stop();
}

void PeriodicNotice::Start() {
    if (IsRunning() || !post_)
        return;
    shared_->stopped = false;
    stopping_ = false;
    thread_ = std::thread([this] {
        std::unique_lock lock(mutex_);
        while (!wake_.wait_for(lock, period_, [this] { return stopping_; })) {
            // A loop that has not run the last one yet gets no second.
            if (shared_->waiting.exchange(true))
                continue;
            post_([shared = shared_] {
                shared->waiting = false;
                if (!shared->stopped)
                    shared->task();
            });
        }
    });
}

void PeriodicNotice::Stop() {
    if (!IsRunning())
        return;
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
    shared_->stopped = true;
}

}  // namespace tonvara
