#include "audio/source_selection.h"

#include <algorithm>
#include <mutex>

namespace tonvara {

HeardSource SourceSelection::Current() const {
    if (playerFeed_.FilePlayerActive.load())
        return HeardSource::File;
    if (playback_ && playback_->IsOpen() && playback_->IsPlayingRecording())
        return HeardSource::Recording;
    return HeardSource::Microphone;
}

void SourceSelection::CopyWindow(HeardSource source,
                                 std::span<const std::int16_t, kBlockSamples> microphone,
                                 std::span<double, kBlockSamples> out) const {
    switch (source) {
        case HeardSource::File: {
            std::lock_guard lock(playerFeed_.PlayerBlockMutex);
            std::ranges::copy(playerFeed_.PlayerAnalysisBlock, out.begin());
            return;
        }
        case HeardSource::Recording:
            std::ranges::copy(playback_->PlaybackBlock(playback_->LastFilledBlock()), out.begin());
            return;
        case HeardSource::Microphone:
            std::ranges::copy(microphone, out.begin());
            return;
    }
}

}  // namespace tonvara
