#pragma once
// The recording player's state as the choice of what the analysis hears sees it. Called on the
// UI thread.

#include <cstdint>
#include <span>

#include "format/audio_format.h"

namespace tonvara {

class RecordingPlaybackState {
  public:
    virtual bool IsOpen() const = 0;
    // True while it sounds the recording, false while it sounds a tone.
    virtual bool IsPlayingRecording() const = 0;
    // Index (0 or 1) of the playback block it filled most recently while playing the recording.
    virtual int LastFilledBlock() const = 0;
    // Playback block 0 or 1: 8192 samples at 44100 Hz mono.
    virtual std::span<const std::int16_t, kBlockSamples> PlaybackBlock(int index) const = 0;

  protected:
    ~RecordingPlaybackState() = default;
};

}  // namespace tonvara
