#pragma once
// The loop-recording store as sample intake sees it: where every block the microphone completes
// goes while recording is on. Called on the UI thread.

#include <cstdint>
#include <span>

#include "format/audio_format.h"

namespace tonvara {

class CaptureRecorder {
  public:
    virtual bool RecordingOn() const = 0;
    // Stores one raw capture block of 8192 samples (16384 bytes) and applies the loop rule.
    virtual void AppendCaptureBlock(std::span<const std::int16_t, kBlockSamples> block) = 0;

  protected:
    ~CaptureRecorder() = default;
};

}  // namespace tonvara
