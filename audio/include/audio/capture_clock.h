#pragma once
// When the sound now reaching the microphone will be heard by the analysis: its place in the
// positions the passes carry, so a window can tell when a note was played from when it was
// heard. AudioEngine is the one implementation. UI thread only.

#include <cstdint>

namespace tonvara {

class CaptureClock {
  public:
    // In samples: the microphone's samples taken in and those captured that are still on their
    // way (the sound server's latency, the fragment being filled).
    virtual std::uint64_t CapturePositionNow() const = 0;

  protected:
    ~CaptureClock() = default;
};

}  // namespace tonvara
