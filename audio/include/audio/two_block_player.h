#pragma once
// The player under both the recording player and the note tone player: one stream on the default
// sink in 16-bit mono 44100 Hz, fed by two alternating blocks of 8192 samples. It keeps both
// queued, and each block that has been played is refilled by the owner and queued again, one per
// completion notice. Owner's thread only.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>

#include "analysis/analysis_sizes.h"
#include "platform/audio_device.h"
#include "platform/message_sink.h"

namespace tonvara {

class TwoBlockPlayer {
  public:
    using Samples = std::span<std::int16_t, kBlockSamples>;
    // Fills block `index` (0 or 1) with what sounds next. False when there is nothing more to
    // sound: the player stops at once and the block is not queued.
    using Refill = std::function<bool(int index, Samples block)>;

    // Plays on outputs of `devices`, which must outlive the player, as does `messages`, where a
    // refused open is said; device notices run through `post`.
    TwoBlockPlayer(AudioDeviceFactory& devices, MessageSink& messages, NoticeExecutor post,
                   Refill refill);
    TwoBlockPlayer(const TwoBlockPlayer&) = delete;
    TwoBlockPlayer& operator=(const TwoBlockPlayer&) = delete;

    // Opens the default output, fills block 0 then block 1 and queues both; nothing if playing
    // already. A refused open is said on the message sink (FormatDeviceError) and leaves the player
    // stopped, so the next call tries again.
    void Play();
    // Stops at once and closes; queued blocks come back, their notices find the player stopped.
    // Nothing if stopped.
    void Stop();
    // Called once a second by the owner. A stream whose server went away is closed, and each
    // call tries to open it again, without a report, until the server takes it; it goes on with
    // what sounds next. The player counts as playing meanwhile.
    void KeepConnected();
    bool IsPlaying() const { return playing_; }

    std::span<const std::int16_t, kBlockSamples> Block(int i) const { return blocks_[i]; }

  private:
    // Opens a new output in place of the last one; a refusal is shown if `reportRefusal`.
    bool OpenDevice(bool reportRefusal);
    // Fills both blocks and queues them.
    void StartStreaming();
    // Refills block i; stops the player when the owner has nothing more.
    bool Fill(int i);
    // One completion notice: refills and requeues the first played block, if any.
    void OnPlayed();

    AudioDeviceFactory& devices_;
    MessageSink& messages_;
    NoticeExecutor post_;
    Refill refill_;
    std::array<std::array<std::int16_t, kBlockSamples>, 2> blocks_{};
    std::array<AudioBuffer, 2> deviceBuffers_;
    // Kept after closing until the next open, so notices of the last reset stay harmless and
    // a test can still read what the device played.
    std::unique_ptr<AudioOutput> device_;
    bool playing_ = false;
    // The last open found no server: the next refusals for the same reason are not said again.
    bool serverAway_ = false;
};

}  // namespace tonvara
