#pragma once
// How every device queues a buffer and hands it back: set its done flag, then post exactly one
// notice to the owner's loop. The notice holds only the owner's handler and the buffer's
// address, never the device, so it stays safe to run after the device is closed or destroyed.

#include "platform/audio_device.h"

namespace tonvara {

class BufferCompletion {
  public:
    BufferCompletion() = default;
    BufferCompletion(NoticeExecutor post, BufferNotice handler);
    BufferCompletion(BufferCompletion&& other) noexcept;
    BufferCompletion& operator=(BufferCompletion&& other) noexcept;
    BufferCompletion(const BufferCompletion&) = delete;
    BufferCompletion& operator=(const BufferCompletion&) = delete;
    ~BufferCompletion();

    // Prepares a buffer for queuing: not done, nothing recorded.
    // The owner's thread.
    void Queue(AudioBuffer& buffer) const;
    // Marks the buffer done and posts its notice. Any thread; no-op before an open. Allocates
    // nothing: the notice is two pointers, small enough to live inside the posted task.
    void Complete(AudioBuffer& buffer) const;

  private:
    struct SharedHandler;

    NoticeExecutor post_;
    SharedHandler* handler_ = nullptr;
};

}  // namespace tonvara
