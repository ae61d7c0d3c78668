/*
 * Holds captured audio in a ring of equal blocks. The valid ones are the count_ blocks from
 * readPosition_ onward, and new ones go in at writePosition_. playbackCursor_ is an offset from
 * readPosition_, not a ring position. For saving, LineariseStore puts the blocks in order from the
 * start of the buffer and LinearSamples then exposes them as one run. The mutex guards the buffer
 * and its positions, but not the recording flag or its listener.
 */
#include "audio/recording_store.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "audio/record_time.h"
#include "platform/message_sink.h"

namespace tonvara {

RecordingStore::RecordingStore(const AudioOptions& options, std::size_t allocationLimit)
    : options_(options), allocationLimit_(allocationLimit) {}

std::int16_t* RecordingStore::BlockAt(int ringPosition) const {
    return buffer_.get() + static_cast<std::size_t>(ringPosition) * kBlockSamples;
}

// The old buffer is freed before the new one is requested, so two large ones never coexist, and a
// failure loses the old recording too. After a failure capacity_ still holds the requested count,
// which is why users of the ring also test buffer_. Zero blocks can succeed; the count checks then
// keep every `% capacity_` from being reached.
bool RecordingStore::AllocateStore(int blocks) {
    std::lock_guard lock(mutex_);
    buffer_.reset();
    capacity_ = blocks;
    count_ = readPosition_ = writePosition_ = playbackCursor_ = 0;
    if (blocks < 0)
        return false;
    // Twice the ring: the second half is LineariseStore's scratch space.
    const std::size_t samples = 2 * static_cast<std::size_t>(blocks) * kBlockSamples;
    // Dividing the limit instead of multiplying the sample count avoids overflow in the
    // comparison.
    if (samples > allocationLimit_ / sizeof(std::int16_t))
        return false;
    // Left uninitialised on purpose: 30 minutes is ~600 MiB that would otherwise be touched.
    buffer_.reset(new (std::nothrow) std::int16_t[samples]);
    return buffer_ != nullptr;
}

bool RecordingStore::ResizeStoreForRecordTime(const std::string& noMemoryWarning,
                                              MessageSink& messages) {
    const bool ok = AllocateStore(RecordTimeRingBlocks(options_.recTimeIndex));
    if (!ok)
        messages.Warning(noMemoryWarning);
    return ok;
}

void RecordingStore::AppendCaptureBlock(ConstStoreBlock block) {
    bool full;
    {
        std::lock_guard lock(mutex_);
        // Checked in a lock scope of its own, because SetRecordingOn below calls the listener: one
        // that asked for Count() would deadlock on a mutex still held here.
        full = count_ >= capacity_ || !buffer_;
    }
    if (full) {
        if (options_.recRepeating != 0) {
            std::lock_guard lock(mutex_);
            // Tested again since the lock was released in between. The oldest block is given up:
            // with capacity 4, full and both positions at 0, count_ drops to 3 and readPosition_
            // moves to 1; the new block then lands in slot 0 and both positions are 1.
            if (count_ > 0 && buffer_) {
                --count_;
                readPosition_ = (readPosition_ + 1) % capacity_;
            }
        } else {
            // The ring stays full, so the test below drops this block.
            SetRecordingOn(false);
        }
    }
    std::lock_guard lock(mutex_);
    if (count_ < capacity_ && buffer_) {
        std::memcpy(BlockAt(writePosition_), block.data(), kStoreBlockBytes);
        ++count_;
        writePosition_ = (writePosition_ + 1) % capacity_;
    }
}

void RecordingStore::ResetStore() {
    std::lock_guard lock(mutex_);
    if (buffer_)
        count_ = readPosition_ = writePosition_ = playbackCursor_ = 0;
}

void RecordingStore::RewindPlayback() {
    std::lock_guard lock(mutex_);
    if (buffer_)
        playbackCursor_ = 0;
}

bool RecordingStore::ReadNextBlock(StoreBlock destination) {
    std::lock_guard lock(mutex_);
    // At the end, the destination and the cursor are left as they were.
    if (playbackCursor_ >= count_ || !buffer_)
        return false;
    // With capacity 4, readPosition_ 3 and cursor 2, the block comes from slot 1.
    const int position = (readPosition_ + playbackCursor_) % capacity_;
    std::memcpy(destination.data(), BlockAt(position), kStoreBlockBytes);
    ++playbackCursor_;
    return true;
}

// Example with capacity 4 and both positions at 1: the order is slots 1, 2, 3, 0. Slot 0 is copied
// to slot 4, then slots 1 to 4 move down to 0 to 3. A ring that has not wrapped is already in
// order and nothing moves. The playback cursor stays correct, being relative to the oldest block.
bool RecordingStore::LineariseStore() {
    std::lock_guard lock(mutex_);
    if (count_ <= 0 || !buffer_)
        return false;
    if (readPosition_ != 0) {
        // Wrapped (then full, read == write): append the head of the ring behind its end in
        // the scratch half, so read..capacity+write-1 is one run in order, then slide it down.
        std::memcpy(BlockAt(capacity_), BlockAt(0), writePosition_ * kStoreBlockBytes);
        // Source and destination overlap, hence memmove.
        std::memmove(BlockAt(0), BlockAt(readPosition_), capacity_ * kStoreBlockBytes);
    }
    readPosition_ = 0;
    // A full ring gives 0, so the next write again meets the oldest block.
    writePosition_ = count_ % capacity_;
    return true;
}

// In recording order only after LineariseStore. The span outlives the lock, so nothing may append
// or reallocate while it is in use.
std::span<const std::int16_t> RecordingStore::LinearSamples() const {
    std::lock_guard lock(mutex_);
    if (!buffer_)
        return {};
    return {buffer_.get(), static_cast<std::size_t>(count_) * kBlockSamples};
}

// Runs the listener on the caller's thread without the mutex, even when the flag does not change.
void RecordingStore::SetRecordingOn(bool on) {
    recordingOn_ = on;
    if (recordingListener_)
        recordingListener_(on);
}

void RecordingStore::SetRecordingListener(std::function<void(bool on)> listener) {
    recordingListener_ = std::move(listener);
}

int RecordingStore::Capacity() const {
    std::lock_guard lock(mutex_);
    return capacity_;
}
int RecordingStore::Count() const {
    std::lock_guard lock(mutex_);
    return count_;
}
int RecordingStore::ReadPosition() const {
    std::lock_guard lock(mutex_);
    return readPosition_;
}
int RecordingStore::WritePosition() const {
    std::lock_guard lock(mutex_);
    return writePosition_;
}
int RecordingStore::PlaybackCursor() const {
    std::lock_guard lock(mutex_);
    return playbackCursor_;
}
bool RecordingStore::HasBuffer() const {
    std::lock_guard lock(mutex_);
    return buffer_ != nullptr;
}

}  // namespace tonvara
