#include "platform/buffer_completion.h"

#include <utility>

namespace tonvara {

BufferCompletion::BufferCompletion(NoticeExecutor post, BufferNotice handler)
    : post_(std::move(post)),
      handler_(handler ? std::make_shared<const BufferNotice>(std::move(handler)) : nullptr) {}

void BufferCompletion::Queue(AudioBuffer& buffer) const {
    buffer.bytesRecorded = 0;
    buffer.done.store(false, std::memory_order_release);
}

void BufferCompletion::Complete(AudioBuffer& buffer) const {
    buffer.done.store(true, std::memory_order_release);
    if (!post_ || !handler_) {
        return;
    }
    // The task keeps the handler alive, so it may run after the device and the owner are gone;
    // a handler that outlives its owner checks for that itself and leaves the buffer alone.
    post_([handler = handler_, target = &buffer] { (*handler)(*target); });
}

}  // namespace tonvara
