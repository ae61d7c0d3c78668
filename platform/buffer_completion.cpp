#include "platform/buffer_completion.h"

#include <utility>

namespace tonvara {

BufferCompletion::BufferCompletion(NoticeExecutor post, BufferNotice handler)
    : post_(std::move(post)),
      handler_(handler ? std::make_shared<const BufferNotice>(std::move(handler)) : nullptr) {}

void BufferCompletion::Complete(AudioBuffer& buffer) const {
    buffer.done.store(true, std::memory_order_release);
    if (!post_ || !handler_) {
        return;
    }
    post_([handler = handler_, target = &buffer] { (*handler)(*target); });
}

}  // namespace tonvara
