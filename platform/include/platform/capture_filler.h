#pragma once
// How every capture device hands what it hears to the buffers its owner queued. Not
// synchronised; the device calls it under the lock that guards its queue.

#include <cstddef>
#include <cstdint>

#include "platform/buffer_completion.h"
#include "platform/buffer_ring.h"

namespace tonvara {

// Copies `bytes` of audio into the queued buffers, oldest first (silence where `data` is null, as
// for a hole in the server's stream), and hands back each buffer that has no room left for
// another frame of `frameBytes`. Returns the bytes taken; the rest found no buffer, and is lost
// as a microphone's sound is when nothing is queued: the next buffer filled is marked as
// following a gap.
std::size_t FillCaptureBuffers(BufferRing& queue, const BufferCompletion& completion,
                               const std::uint8_t* data, std::size_t bytes, std::size_t frameBytes);

}  // namespace tonvara
