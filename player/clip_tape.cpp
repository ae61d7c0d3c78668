#include "player/clip_tape.h"

#include <algorithm>
#include <cmath>

#include "player/pcm_samples.h"

namespace tonvara {

ClipTape::ClipTape(const PcmClip& clip)
    : clip_(clip),
      clipFrames_(clip.format.blockAlign != 0 ? clip.data.size() / clip.format.blockAlign : 0) {}

void ClipTape::Restart(std::uint64_t clipFrame) {
    start_ = std::min(clipFrame, clipFrames_);
}

std::size_t ClipTape::Read(std::uint64_t t, float* out, std::size_t frames) const {
    const std::uint64_t from = start_ + t;
    if (from >= clipFrames_) {
        return 0;
    }
    const auto n = static_cast<std::size_t>(std::min<std::uint64_t>(frames, clipFrames_ - from));
    FramesToFloat(clip_.format, clip_.data.data() + from * clip_.format.blockAlign, n, out);
    return n;
}

std::uint64_t ClipTape::ClipFrameAt(double t) const {
    const double frame = static_cast<double>(start_) + std::max(0.0, std::floor(t));
    return std::min(clipFrames_, static_cast<std::uint64_t>(frame));
}

}  // namespace tonvara
