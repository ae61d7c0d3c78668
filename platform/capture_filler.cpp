/*
 * Copies a block of captured sound into the queued buffers in order, completing each as it fills,
 * and returns the bytes taken. Null data writes silence instead.
 */
#include "platform/capture_filler.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace tonvara {

std::size_t FillCaptureBuffers(BufferRing& queue, const BufferCompletion& completion,
                               const std::uint8_t* data, std::size_t bytes,
                               std::size_t frameBytes) {
    std::size_t taken = 0;
    while (taken < bytes && !queue.Empty()) {
        AudioBuffer& buffer = *queue.At(0);
        // Only a buffer's first bytes can follow a gap, so the mark is moved to it once and
        // cleared.
        if (buffer.bytesRecorded == 0)
            buffer.followsGap = std::exchange(queue.soundLost, false);
        const std::size_t room = buffer.length - buffer.bytesRecorded;
        // Whole frames only: 10 bytes of room with 4-byte frames takes 8, and the 2 left over
        // count as full below.
        const std::size_t n = std::min(bytes - taken, room - room % frameBytes);
        if (data) {
            std::memcpy(buffer.data + buffer.bytesRecorded, data + taken, n);
        } else {
            std::memset(buffer.data + buffer.bytesRecorded, 0, n);
        }
        buffer.bytesRecorded += n;
        taken += n;
        if (buffer.length - buffer.bytesRecorded < frameBytes) {
            // Popped first, because Complete hands the buffer back to its owner.
            queue.Pop();
            completion.Complete(buffer);
        }
    }
    if (taken < bytes)
        queue.soundLost = true;
    return taken;
}

}  // namespace tonvara
