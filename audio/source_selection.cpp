/*
 * Picks the one source analysis follows: the file, else a playing recording, else the microphone,
 * and copies that source's block into the caller's window.
 */
#include "audio/source_selection.h"

#include <algorithm>
#include <mutex>

namespace tonvara {

HeardSource SourceSelection::Current() const {
    // With ListenTo::Both a playing file is passed over here and reported by Alongside instead.
    if (FilePlays() && listenTo_ == ListenTo::Recording)
        return HeardSource::File;
    if (playback_ && playback_->IsOpen() && playback_->IsPlayingRecording())
        return HeardSource::Recording;
    return HeardSource::Microphone;
}

bool SourceSelection::Alongside() const {
    return FilePlays() && listenTo_ == ListenTo::Both;
}

std::string SourceSelection::PlayedAlongWith() const {
    return FilePlays() && listenTo_ != ListenTo::Recording ? playedFile_ : std::string();
}

void SourceSelection::CopyWindow(HeardSource source,
                                 std::span<const std::int16_t, kBlockSamples> microphone,
                                 std::span<double, kBlockSamples> out) const {
    switch (source) {
        case HeardSource::File: {
            // Held for the whole copy, so a writer taking this mutex cannot change the block
            // midway.
            std::lock_guard lock(playerFeed_.blockMutex);
            std::ranges::copy(playerFeed_.block, out.begin());
            return;
        }
        case HeardSource::Recording:
            // playback_ must be set; Current returns Recording only after checking it.
            std::ranges::copy(playback_->PlaybackBlock(playback_->LastFilledBlock()), out.begin());
            return;
        case HeardSource::Microphone:
            std::ranges::copy(microphone, out.begin());
            return;
    }
}

}  // namespace tonvara
