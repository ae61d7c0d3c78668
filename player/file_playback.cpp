/*
 * Loads a clip and plays it through an audio device in a few short chunks that are refilled as
 * they come back. Play leads through PlayFrom and StartOutput to QueueChunk; from then on
 * OnChunkDone keeps the chunks going until none is queued and OnBufferDone closes the stream.
 * Positions that come in or are reported are byte offsets into the clip's data, while render_
 * works in frames. When the stream is lost, KeepConnected notes the place and tries to start again
 * from there on each call. state_ and feed_ carry the outcome to other readers.
 */
#include "player/file_playback.h"

#include <cstdio>
#include <numeric>
#include <utility>

#include "platform/terminal_text.h"
#include "player/analysis_snippet.h"
#include "player/pcm_samples.h"

namespace tonvara {
namespace {

constexpr double kChunkSeconds = 0.05;

}  // namespace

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
    render_.reset();
    loop_ = {};  // A and B belonged to the file before
    clip_ = {};
    state_.kind = LoadedKind::kNone;
    PublishClipFormat();
    reports_ = std::move(reports);
    startOffset_ = 0;

    AudioFileLoad load = LoadAudioFile(path);
    // Reported even when a clip was loaded, as one reader may fail before the next succeeds.
    for (std::string& message : load.errors) {
        Report({FilePlayReport::Kind::kLoadFailed, 0, 0, std::move(message)});
    }
    if (!load.note.empty()) {
        std::fprintf(stderr, "tonvara: %s: %s\n", ForTerminal(path).c_str(), load.note.c_str());
    }
    if (load.kind != LoadedKind::kNone) {
        clip_ = std::move(load.clip);
        // Without a float conversion the clip stays loaded and reported, but there is no render_
        // and StartOutput refuses it.
        if (HasFloatConversion(clip_.format)) {
            render_.emplace(clip_);
            render_->SetLoop(loop_);
        }
        PublishClipFormat();
        // Set after the format, so the kind does not announce a file while the rate and frame size
        // of the empty clip still stand.
        state_.kind = load.kind;
        Report({FilePlayReport::Kind::kLoaded, 0, clip_.data.size(), {}});
        if (!load.damage.Empty()) {
            Report({FilePlayReport::Kind::kDamaged, 0, clip_.data.size(), {}, load.damage});
        }
    }
    // Sent last whatever the outcome, so it marks the end of the reports for this Open.
    Report({FilePlayReport::Kind::kOpened, 0, 0, {}});
}

void FilePlayback::Play(std::uint64_t position) {
    PlayFrom(position, 0);
}

void FilePlayback::PlayFrom(std::uint64_t position, int passesDone) {
    stopRequested_ = false;
    if (state_.playing || !state_.HasFile()) {
        return;
    }
    const PcmFormat& f = clip_.format;
    // On a 4-byte boundary, as positions have always been, and on a frame boundary, so clips
    // with 3- or 6-byte frames never start inside a frame.
    const std::uint64_t step = std::lcm<std::uint64_t>(4, f.blockAlign);
    // With 6-byte frames the step is 12, so position 100 becomes 96.
    startOffset_ = position / step * step;
    const std::uint64_t left =
        startOffset_ < clip_.data.size() ? (clip_.data.size() - startOffset_) / f.blockAlign : 0;
    if (left == 0) {
        OnBufferDone();  // nothing to play: over at once
        return;
    }
    // awaitingServer_ is left as it was: if it was set, KeepConnected tries again from the place
    // noted here; otherwise this start is simply given up.
    if (!StartOutput(passesDone)) {
        // While the server is away, the place to play on from.
        resumeAt_ = startOffset_;
        resumePasses_ = passesDone;
        return;
    }
    awaitingServer_ = false;
    state_.paused = false;
    // Chunk notices come through the same queue as requests, so none is handled before playing is
    // set here.
    state_.playing = true;
    feed_.paused = false;
    feed_.active = true;
}

// Opens a stream and fills the chunks. On failure no output is kept, and playing has not been set
// yet.
bool FilePlayback::StartOutput(int passesDone) {
    const PcmFormat& f = clip_.format;
    const DeviceFormat format{f.channels, static_cast<int>(f.samplesPerSec), f.bitsPerSample};
    // A frame size the format does not explain would be played as garbage; treat it as a
    // format the device refuses.
    if (!render_ || format.BlockAlign() != f.blockAlign) {
        return false;
    }
    std::unique_ptr<AudioOutput> output = devices_.CreateOutput();
    // Each notice carries its stream's number, so a chunk that comes back late from an earlier
    // stream is told apart in OnChunkDone. The number is taken over only once the device has
    // opened.
    const std::uint64_t stream = stream_ + 1;
    const BufferNotice onDone = [this, stream](AudioBuffer& chunk) {
        OnChunkDone(stream, static_cast<std::size_t>(&chunk - chunks_.data()));
    };
    if (!output->Open(format, post_, onDone).ok()) {
        return false;
    }
    stream_ = stream;
    output_ = std::move(output);
    queued_ = 0;
    render_->Start(startOffset_ / f.blockAlign, tempo_, passesDone);
    // 2205 frames at 44100 Hz; rates below 1280 Hz get the minimum of 64.
    const std::size_t chunkFrames =
        std::max<std::size_t>(64, static_cast<std::size_t>(f.samplesPerSec * kChunkSeconds));
    for (std::size_t i = 0; i < kChunks; ++i) {
        chunkBytes_[i].resize(chunkFrames * f.blockAlign);
        if (!QueueChunk(i)) {
            break;
        }
    }
    // A short clip may fill only some of the chunks; only none at all counts as a failure.
    if (queued_ == 0) {
        output_->Close();
        output_.reset();
        return false;
    }
    return true;
}

// False when the sound has ended or the device refuses the chunk. queued_ counts only accepted
// chunks, which is what lets OnChunkDone recognise the last one.
bool FilePlayback::QueueChunk(std::size_t index) {
    if (render_->Ended()) {
        return false;
    }
    const std::size_t frames = render_->Render(chunkBytes_[index]);
    if (frames == 0) {
        return false;
    }
    AudioBuffer& chunk = chunks_[index];
    chunk.data = chunkBytes_[index].data();
    chunk.length = frames * clip_.format.blockAlign;
    if (!output_->Write(chunk).ok()) {
        return false;
    }
    ++queued_;
    return true;
}

void FilePlayback::OnChunkDone(std::uint64_t stream, std::size_t index) {
    if (stream != stream_ || queued_ == 0) {
        return;  // a stream dropped since: not ours any more
    }
    --queued_;
    // A chunk that is not refilled does not end playback while others are still queued: with three
    // left at the end, the first two return quietly and the third leads to OnBufferDone.
    if (state_.playing && QueueChunk(index)) {
        return;
    }
    if (queued_ == 0) {
        OnBufferDone();
    }
}

// While the server is away there is no output to pause, so the wish is kept for KeepConnected.
void FilePlayback::Pause() {
    if (awaitingServer_) {
        resumePaused_ = true;
    } else if (state_.playing && output_->Pause().ok()) {
        state_.paused = true;
        feed_.paused = true;
    }
}

void FilePlayback::Resume() {
    if (awaitingServer_) {
        resumePaused_ = false;
    } else if (state_.playing && output_->Restart().ok()) {
        state_.paused = false;
        feed_.paused = false;
    }
}

void FilePlayback::Stop(bool forSeek) {
    // Makes OnBufferDone skip its report of position 0, which would move the slider during a seek.
    stopRequested_ = forSeek;
    awaitingServer_ = false;
    StopPlaying();  // the reset hands the chunks back: OnBufferDone follows
}

// Reached at the natural end, after a stop and when there was nothing to play. After a stop the
// output is already gone, and StopPlaying then only clears the feed's flags.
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
        // Has to come before StopPlaying, which drops the output the position is worked out from.
        resumeAt_ = PlayingPosition();
        resumePasses_ = render_->PassesAt(output_->BytesPlayed() / clip_.format.blockAlign);
        resumePaused_ = state_.paused;
        // Without the new number, the returned chunks would reach OnBufferDone, which ends the
        // waiting and forgets the place.
        ++stream_;  // the dead stream's buffer may still come back; it reports nothing
        StopPlaying();
        awaitingServer_ = true;
    }
    if (!awaitingServer_) {
        return;
    }
    const bool paused = resumePaused_;
    // If this fails, awaitingServer_ stays set and the next call tries again. If it succeeds the
    // flag is cleared, so the Pause below reaches the device rather than only noting the wish.
    PlayFrom(resumeAt_, resumePasses_);
    if (state_.playing && paused) {
        Pause();
    }
}

void FilePlayback::Query() {
    Report({FilePlayReport::Kind::kPosition, PlayingPosition(), clip_.data.size(), {}});
    CutSnippet();
}

void FilePlayback::CutSnippet() {
    const std::uint64_t position = PlayingPosition();
    // blockMutex guards feed_.block, which both ways of cutting write. The test of playing comes
    // first because render_ and output_ are sure to exist only then.
    std::lock_guard lock(feed_.blockMutex);
    // What sounds now, as it sounds; without a stream, the file where it stands.
    if (!state_.playing || awaitingServer_ ||
        render_->CutSnippet(output_->BytesPlayed(), feed_.block) == 0) {
        CutAnalysisSnippet(clip_, position, feed_.block);
    }
}

void FilePlayback::SetLoop(const LoopSpan& loop) {
    loop_ = loop;
    if (render_) {
        render_->SetLoop(loop_);
    }
}

// Only reports the place; the loop itself changes when SetLoop is called.
void FilePlayback::MarkLoop(LoopEnd end) {
    Report({end == LoopEnd::kStart ? FilePlayReport::Kind::kLoopStartMarked
                                   : FilePlayReport::Kind::kLoopEndMarked,
            PlayingPosition(),
            clip_.data.size(),
            {}});
}

void FilePlayback::SetTempo(TempoSetting setting) {
    // Kept while stopped too, since StartOutput hands it to the next stream.
    tempo_ = Clamped(setting);
    if (state_.playing) {
        render_->SetTempo(tempo_);
    }
}

// Closing runs this twice, once from the end that FilePlayThread posts and once from the
// destructor; the second call finds nothing left to stop or free.
void FilePlayback::End() {
    stopRequested_ = false;
    awaitingServer_ = false;
    StopPlaying();
    render_.reset();
    clip_ = {};
    state_.kind = LoadedKind::kNone;
    PublishClipFormat();
    reports_.reset();
}

void FilePlayback::StopPlaying() {
    if (state_.playing) {
        // Cleared before the reset, so that OnChunkDone does not refill the chunks it hands back.
        // queued_ is left alone: those chunks are counted down as their notices arrive.
        state_.playing = false;
        state_.paused = false;
        output_->Pause();
        output_->Reset();
        output_->Close();
        output_.reset();
    }
    feed_.active = false;
    feed_.paused = false;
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
    if (!state_.playing) {
        return 0;
    }
    const std::uint16_t align = clip_.format.blockAlign;
    // Bytes played only count what the device has put out; with a loop or another tempo that is
    // not the place in the clip, so render_ maps it back. With 4-byte frames, 4003 bytes played
    // ask for output frame 1000.
    return render_->ClipFrameAt(output_->BytesPlayed() / align) * align;
}

void FilePlayback::PublishClipFormat() {
    state_.samplesPerSec = clip_.format.samplesPerSec;
    state_.blockAlign = clip_.format.blockAlign;
}

}  // namespace tonvara
