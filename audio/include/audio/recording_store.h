#pragma once
// The loop-recording store: a ring of whole capture blocks (8192 samples, 185.8 ms each)
// holding the most recent microphone audio, for playback and for saving as a WAV file.
//
// Every member is called on the UI thread; each operation still takes the store's mutex so a
// future caller on another thread stays safe.
//
//   buffer: [ ring: capacity blocks ][ scratch: capacity blocks ]
//                ^read      ^write
// In loop mode a full ring drops the block at read and stores the new one at write, so after
// the first wrap read == write. LineariseStore() uses the scratch half to bring the ring into
// recording order at position 0.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>
#include <span>
#include <string>

#include "analysis/analysis_sizes.h"
#include "audio/audio_options.h"
#include "audio/capture_recorder.h"

namespace tonvara {

class MessageSink;

inline constexpr std::size_t kStoreBlockBytes = kBlockSamples * sizeof(std::int16_t);

using ConstStoreBlock = std::span<const std::int16_t, kBlockSamples>;
using StoreBlock = std::span<std::int16_t, kBlockSamples>;

// Intake sees it as its CaptureRecorder.
class RecordingStore final : public CaptureRecorder {
  public:
    // options: the record time and loop mode it follows; must outlive the store.
    // allocationLimit: requests above this many bytes fail as if the heap were exhausted;
    // lets tests reach the out-of-memory path.
    explicit RecordingStore(const AudioOptions& options,
                            std::size_t allocationLimit = std::numeric_limits<std::size_t>::max());
    RecordingStore(const RecordingStore&) = delete;
    RecordingStore& operator=(const RecordingStore&) = delete;

    // Replaces the buffer with one of 2 * blocks blocks and empties the store. Returns false
    // when the memory cannot be had; the store then has no buffer but keeps capacity = blocks,
    // and every append and read does nothing.
    bool AllocateStore(int blocks);

    // Sizes the ring from the record-time option (clamped to the table) and allocates it.
    // On failure shows noMemoryWarning (already in the UI language) through messages.Warning.
    // The recording flag is left as it is.
    bool ResizeStoreForRecordTime(const std::string& noMemoryWarning, MessageSink& messages);

    // Stores one microphone block; called by intake while recording is on. When the ring is
    // full: in loop mode (the recRepeating option) the oldest block is dropped; otherwise
    // recording is switched off and this block is not stored.
    void AppendCaptureBlock(ConstStoreBlock block) override;

    // Empties the store (REC).
    void ResetStore();
    // Playback starts again from the oldest stored block (PLAY).
    void RewindPlayback();
    // Copies the next block for playback into destination and advances the playback cursor;
    // false (destination untouched) when every stored block has been handed out.
    bool ReadNextBlock(StoreBlock destination);

    // Puts the stored blocks in recording order at ring positions 0..count-1. False, changing
    // nothing, when the store holds no block.
    bool LineariseStore();
    // The stored samples from ring position 0, count blocks long: in recording order right
    // after LineariseStore(), until the next append. Empty without a buffer.
    std::span<const std::int16_t> LinearSamples() const;

    bool RecordingOn() const override { return recordingOn_; }
    // Switches recording on or off and tells the listener (also when nothing changed), so the
    // REC button can repaint.
    void SetRecordingOn(bool on);
    // Called with the new flag after every switch, including the one made by a full ring.
    void SetRecordingListener(std::function<void(bool on)> listener);

    int Capacity() const;
    int Count() const;
    int ReadPosition() const;
    int WritePosition() const;
    int PlaybackCursor() const;
    bool HasBuffer() const;

  private:
    std::int16_t* BlockAt(int ringPosition) const;

    const AudioOptions& options_;
    mutable std::mutex mutex_;
    std::size_t allocationLimit_;
    std::unique_ptr<std::int16_t[]> buffer_;
    int capacity_ = 0;
    int count_ = 0;
    int readPosition_ = 0;
    int writePosition_ = 0;
    int playbackCursor_ = 0;
    bool recordingOn_ = true;
    std::function<void(bool)> recordingListener_;
};

}  // namespace tonvara
