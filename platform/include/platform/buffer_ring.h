#pragma once
// The queue of buffers a device holds: a fixed ring, so queuing and completing never allocate
// on the server thread. Not synchronised; the device guards it with its own lock.

#include <array>
#include <cstddef>

#include "platform/audio_device.h"

namespace tonvara {

class BufferRing {
  public:
    static constexpr std::size_t kCapacity = 16;

    bool Push(AudioBuffer* buffer) {
        if (count_ == kCapacity) {
            return false;
        }
        slots_[(first_ + count_) % kCapacity] = buffer;
        ++count_;
        return true;
    }
    AudioBuffer* Pop() {
        AudioBuffer* buffer = slots_[first_];
        first_ = (first_ + 1) % kCapacity;
        --count_;
        return buffer;
    }
    // i = 0 is the oldest.
    AudioBuffer* At(std::size_t i) const { return slots_[(first_ + i) % kCapacity]; }
    std::size_t Size() const { return count_; }
    bool Empty() const { return count_ == 0; }

    // Capture only: sound found no buffer queued since the last one was filled, so the next one
    // does not continue it.
    bool soundLost = false;

  private:
    std::array<AudioBuffer*, kCapacity> slots_{};
    std::size_t first_ = 0;
    std::size_t count_ = 0;
};

}  // namespace tonvara
