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
    awaitingServer_ = false;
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
        if (!load.damage.Empty()) {
            Report({FilePlayReport::Kind::kDamaged, 0, clip_.data.size(), {}, load.damage});
        }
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
    if (!StartOutput(left)) {
        resumeAt_ = startOffset_;  // while the server is away, the place to play on from
        return;
    }
    awaitingServer_ = false;
    state_.paused = false;
    state_.playing = true;
    feed_.FilePlayerActive = true;
}

bool FilePlayback::StartOutput(std::uint64_t frames) {
    const PcmFormat& f = clip_.format;
    const DeviceFormat format{f.channels, static_cast<int>(f.samplesPerSec), f.bitsPerSample};
    // A frame size the format does not explain would be played as garbage; treat it as a
    // format the device refuses.
    if (format.BlockAlign() != f.blockAlign) {
        return false;
    }
    std::unique_ptr<AudioOutput> output = devices_.CreateOutput();
    const std::uint64_t stream = stream_ + 1;
    const BufferNotice onDone = [this, stream](AudioBuffer&) {
        if (stream == stream_) {
            OnBufferDone();
        }
    };
    if (!output->Open(format, post_, onDone).ok()) {
        return false;
    }
    buffer_.data = clip_.data.data() + startOffset_;
    buffer_.length = frames * f.blockAlign;
    if (!output->Write(buffer_).ok()) {
        output->Close();
        return false;
    }
    stream_ = stream;
    output_ = std::move(output);
    return true;
}

void FilePlayback::Pause() {
    if (awaitingServer_) {
        resumePaused_ = true;
    } else if (state_.playing && output_->Pause().ok()) {
        state_.paused = true;
    }
}

void FilePlayback::Resume() {
    if (awaitingServer_) {
        resumePaused_ = false;
    } else if (state_.playing && output_->Restart().ok()) {
        state_.paused = false;
    }
}

void FilePlayback::Stop(bool forSeek) {
    stopRequested_ = forSeek;
    awaitingServer_ = false;
    StopPlaying();  // the reset hands the buffer back: OnBufferDone follows
}

void FilePlayback::OnBufferDone() {
    awaitingServer_ = false;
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

void FilePlayback::KeepConnected() {
    if (state_.playing && output_->Lost()) {
        resumeAt_ = PlayingPosition();
        resumePaused_ = state_.paused;
        ++stream_;  // the dead stream's buffer may still come back; it reports nothing
        StopPlaying();
        awaitingServer_ = true;
    }
    if (!awaitingServer_) {
        return;
    }
    const bool paused = resumePaused_;
    Play(resumeAt_);
    if (state_.playing && paused) {
        Pause();
    }
}

void FilePlayback::Query() {
    const std::uint64_t position = PlayingPosition();
    Report({FilePlayReport::Kind::kPosition, position, clip_.data.size(), {}});
    std::lock_guard lock(feed_.PlayerBlockMutex);
    CutAnalysisSnippet(clip_, position, feed_.PlayerAnalysisBlock);
}

void FilePlayback::End() {
    stopRequested_ = false;
    awaitingServer_ = false;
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
    if (awaitingServer_) {
        return resumeAt_;
    }
    return state_.playing ? startOffset_ + output_->BytesPlayed() : 0;
}

void FilePlayback::PublishClipFormat() {
    state_.samplesPerSec = clip_.format.samplesPerSec;
    state_.blockAlign = clip_.format.blockAlign;
}

}  // namespace tonvara
