#include "player/file_playback.h"

#include <cstdio>
#include <numeric>
#include <utility>

#include "player/analysis_snippet.h"

namespace tonvara {

FilePlayback::FilePlayback(AudioDeviceFactory& devices, FilePlayerFeed& feed,
                           FilePlaybackState& state, NoticeExecutor post)
    : devices_(devices), feed_(feed), state_(state), post_(std::move(post)) {}

FilePlayback::~FilePlayback() {
    End();
}

void FilePlayback::Open(const std::string& path, std::shared_ptr<PlayerReportChannel> reports) {
    stopRequested_ = false;
    StopPlaying();
    clip_ = {};
    state_.kind = LoadedKind::kNone;
    PublishClipFormat();
    reports_ = std::move(reports);
    startOffset_ = 0;

    AudioFileLoad load = LoadAudioFile(path);
    for (std::string& message : load.errors) {
        Report({FilePlayReport::Kind::kLoadFailed, 0, 0, std::move(message)});
    }
    if (!load.note.empty()) {
        std::fprintf(stderr, "tonvara: %s: %s\n", path.c_str(), load.note.c_str());
    }
    if (load.kind != LoadedKind::kNone) {
        clip_ = std::move(load.clip);
        PublishClipFormat();
        state_.kind = load.kind;
        Report({FilePlayReport::Kind::kLoaded, 0, clip_.data.size(), {}});
    }
    Report({FilePlayReport::Kind::kOpened, 0, 0, {}});
}

void FilePlayback::Play(std::uint64_t position) {
    stopRequested_ = false;
    if (state_.playing || !state_.HasFile()) {
        return;
    }
    const PcmFormat& f = clip_.format;
    // On a 4-byte boundary, as positions have always been, and on a frame boundary, so clips
    // with 3- or 6-byte frames never start inside a frame.
    const std::uint64_t step = std::lcm<std::uint64_t>(4, f.blockAlign);
    startOffset_ = position / step * step;
    const std::uint64_t left =
        startOffset_ < clip_.data.size() ? (clip_.data.size() - startOffset_) / f.blockAlign : 0;
    if (left == 0) {
        OnBufferDone();  // nothing to play: over at once
        return;
    }
    const DeviceFormat format{f.channels, static_cast<int>(f.samplesPerSec), f.bitsPerSample};
    // A frame size the format does not explain would be played as garbage; treat it as a
    // format the device refuses.
    if (format.BlockAlign() != f.blockAlign) {
        return;
    }
    std::unique_ptr<AudioOutput> output = devices_.CreateOutput();
    if (!output->Open(format, post_, [this](AudioBuffer&) { OnBufferDone(); }).ok()) {
        return;
    }
    buffer_.data = clip_.data.data() + startOffset_;
    buffer_.length = left * f.blockAlign;
    if (!output->Write(buffer_).ok()) {
        output->Close();
        return;
    }
    output_ = std::move(output);
    state_.paused = false;
    state_.playing = true;
    feed_.FilePlayerActive = true;
}

void FilePlayback::Pause() {
    if (state_.playing && output_->Pause().ok()) {
        state_.paused = true;
    }
}

void FilePlayback::Resume() {
    if (state_.playing && output_->Restart().ok()) {
        state_.paused = false;
    }
}

void FilePlayback::Stop(bool forSeek) {
    stopRequested_ = forSeek;
    StopPlaying();  // the reset hands the buffer back: OnBufferDone follows
}

void FilePlayback::OnBufferDone() {
    if (reports_) {
        if (stopRequested_) {
            stopRequested_ = false;  // the window keeps the slider where the user put it
        } else {
            Report({FilePlayReport::Kind::kPosition, 0, clip_.data.size(), {}});
        }
    }
    StopPlaying();
    startOffset_ = 0;
}

void FilePlayback::Query() {
    const std::uint64_t position = PlayingPosition();
    Report({FilePlayReport::Kind::kPosition, position, clip_.data.size(), {}});
    std::lock_guard lock(feed_.PlayerBlockMutex);
    CutAnalysisSnippet(clip_, position, feed_.PlayerAnalysisBlock);
}

void FilePlayback::End() {
    stopRequested_ = false;
    StopPlaying();
    clip_ = {};
    state_.kind = LoadedKind::kNone;
    PublishClipFormat();
    reports_.reset();
}

void FilePlayback::StopPlaying() {
    if (state_.playing) {
        state_.playing = false;
        state_.paused = false;
        output_->Pause();
        output_->Reset();
        output_->Close();
        output_.reset();
    }
    feed_.FilePlayerActive = false;
}

void FilePlayback::Report(FilePlayReport report) {
    if (reports_) {
        reports_->Report(std::move(report));
    }
}

std::uint64_t FilePlayback::PlayingPosition() const {
    return state_.playing ? startOffset_ + output_->BytesPlayed() : 0;
}

void FilePlayback::PublishClipFormat() {
    state_.samplesPerSec = clip_.format.samplesPerSec;
    state_.blockAlign = clip_.format.blockAlign;
}

}  // namespace tonvara
