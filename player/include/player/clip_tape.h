#pragma once
// The sound the practice playback reads, in the clip's own time: the clip's frames from where
// playing began, as floats (player/pcm_samples.h). Tape frame 0 is the frame playing began at;
// every frame can be read again, so a tempo change can start a new processor where the old one
// is heard.
// Plain C++; the playback thread.

#include <cstddef>
#include <cstdint>

#include "player/pcm_clip.h"

namespace tonvara {

class ClipTape {
  public:
    // `clip` must outlive the tape and not change while it is read; its format must have a
    // float conversion.
    explicit ClipTape(const PcmClip& clip);

    // Tape frame 0 becomes clip frame `clipFrame`.
    void Restart(std::uint64_t clipFrame);

    // Tape frames [t, t + frames) into out (frames * channels values); returns the frames
    // read, fewer only where the clip ends.
    std::size_t Read(std::uint64_t t, float* out, std::size_t frames) const;
    // The clip frame heard at tape position t (t may lie between frames).
    std::uint64_t ClipFrameAt(double t) const;

    int Channels() const { return clip_.format.channels; }
    std::uint32_t Rate() const { return clip_.format.samplesPerSec; }

  private:
    const PcmClip& clip_;
    std::uint64_t clipFrames_;
    std::uint64_t start_ = 0;
};

}  // namespace tonvara
