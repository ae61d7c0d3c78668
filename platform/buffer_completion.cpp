#include "platform/buffer_completion.h"

#include <atomic>
#include <cstddef>
#include <utility>

namespace tonvara {

// The handler, allocated once per open and kept alive by a count of its holders: this object and
// every notice still queued. A counted raw pointer rather than a shared_ptr because a task that
// captures a shared_ptr is too large for std::function to hold without a heap block per notice,
// and a notice is posted for every block from the sound server's thread.
struct BufferCompletion::SharedHandler {
    explicit SharedHandler(BufferNotice notice) : handler(std::move(notice)) {}

    void Hold() { holders.fetch_add(1, std::memory_order_relaxed); }
    void Release() {
        if (holders.fetch_sub(1, std::memory_order_acq_rel) == 1)
            delete this;
    }

    const BufferNotice handler;
    std::atomic<std::size_t> holders{1};
};

BufferCompletion::BufferCompletion(NoticeExecutor post, BufferNotice handler)
    : post_(std::move(post)), handler_(handler ? new SharedHandler(std::move(handler)) : nullptr) {}

BufferCompletion::BufferCompletion(BufferCompletion&& other) noexcept
    : post_(std::move(other.post_)), handler_(std::exchange(other.handler_, nullptr)) {}

BufferCompletion& BufferCompletion::operator=(BufferCompletion&& other) noexcept {
    if (this != &other) {
        if (handler_)
            handler_->Release();
        post_ = std::move(other.post_);
        handler_ = std::exchange(other.handler_, nullptr);
    }
    return *this;
}

BufferCompletion::~BufferCompletion() {
    if (handler_)
        handler_->Release();
}

void BufferCompletion::Queue(AudioBuffer& buffer) const {
    buffer.bytesRecorded = 0;
    buffer.followsGap = false;
    buffer.done.store(false, std::memory_order_release);
}

void BufferCompletion::Complete(AudioBuffer& buffer) const {
    buffer.done.store(true, std::memory_order_release);
    if (!post_ || !handler_) {
        return;
    }
    // The notice holds the handler, so it may run after the device and the owner are gone; a
    // handler that outlives its owner checks for that itself and leaves the buffer alone. A
    // notice its loop drops unrun keeps the handler for the rest of the process: that happens
    // only when the loop itself ends.
    SharedHandler* handler = handler_;
    handler->Hold();
    post_([handler, target = &buffer] {
        handler->handler(*target);
        handler->Release();
    });
}

}  // namespace tonvara
