#pragma once
// How every device hands a buffer back: set its done flag, then post exactly one notice to the
// owner's loop. The notice holds only the owner's handler and buffer, never the device, so it
// stays safe to run after the device is closed or destroyed.

#include <memory>

#include "platform/audio_device.h"

namespace tonvara {

class BufferCompletion {
  public:
    BufferCompletion() = default;
    BufferCompletion(NoticeExecutor post, BufferNotice handler);

    // Marks the buffer done and posts its notice. Any thread; no-op before an open.
    void Complete(AudioBuffer& buffer) const;

  private:
    NoticeExecutor post_;
    std::shared_ptr<const BufferNotice> handler_;
};

// Prepares a buffer for queuing: not done, nothing recorded.
inline void MarkQueued(AudioBuffer& buffer) {
    buffer.bytesRecorded = 0;
    buffer.done.store(false, std::memory_order_release);
}

}  // namespace tonvara
