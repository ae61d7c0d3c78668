#pragma once
// The output stream both tone players and the recording player run on: the default sink in
// 16-bit mono 44100 Hz, fed by two alternating blocks of 8192 samples that the owner refills
// one per completion notice. Owner's thread only.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>

#include "analysis/analysis_sizes.h"
#include "platform/audio_device.h"

namespace tonvara {

class TwoBlockOutput {
  public:
    // devices: where it opens its output; must outlive it.
    explicit TwoBlockOutput(AudioDeviceFactory& devices) : devices_(devices) {}
    TwoBlockOutput(const TwoBlockOutput&) = delete;
    TwoBlockOutput& operator=(const TwoBlockOutput&) = delete;

    // Opens an output of the factory; each played block brings one call of onNotice through
    // post. On failure nothing stays open.
    AudioStatus Open(NoticeExecutor post, std::function<void()> onNotice);
    bool IsOpen() const { return device_ && device_->IsOpen(); }
    // Stops at once (queued blocks come back done, each still with its notice) and closes.
    void Close();

    // Queues block i (0 or 1) behind whatever is queued.
    void Write(int i);
    // The first of block 0 and block 1 whose done flag is set, or -1.
    int FirstDone() const;

    std::span<std::int16_t, kBlockSamples> Block(int i) { return blocks_[i]; }
    std::span<const std::int16_t, kBlockSamples> Block(int i) const { return blocks_[i]; }

  private:
    AudioDeviceFactory& devices_;
    std::array<std::array<std::int16_t, kBlockSamples>, 2> blocks_{};
    std::array<AudioBuffer, 2> headers_;
    // Kept after closing until the next open, so notices of the last reset stay harmless and
    // a test can still read what the device played.
    std::unique_ptr<AudioOutput> device_;
};

}  // namespace tonvara
