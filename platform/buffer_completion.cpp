#include "platform/buffer_completion.h"

#include <utility>

namespace tonvara {

BufferCompletion::BufferCompletion(NoticeExecutor post, BufferNotice handler)
    : post_(std::move(post)),
      handler_(handler ? std::make_shared<const BufferNotice>(std::move(handler)) : nullptr) {}

void BufferCompletion::Queue(AudioBuffer& buffer) const {
    buffer.bytesRecorded = 0;
    buffer.notice = handler_;
    buffer.done.store(false, std::memory_order_release);
}

void BufferCompletion::Complete(AudioBuffer& buffer) const {
    buffer.done.store(true, std::memory_order_release);
    if (!post_ || !handler_) {
        return;
    }
    // One pointer: small enough for the task to be stored inside std::function, no heap.
    post_([target = &buffer] {
        if (target->notice) {
            (*target->notice)(*target);
        }
    });
}

}  // namespace tonvara
