#include "platform/pulse_audio_output.h"

#include <algorithm>
#include <utility>

namespace tonvara {
namespace {

// Audio the server holds ahead of the speaker: short, so a reset is heard to stop at once and a
// buffer is reported played soon after it was.
constexpr pa_usec_t kTargetLatencyUsec = 100000;
constexpr pa_usec_t kTickUsec = 10000;
// A stream that starts from empty while its sink runs is mixed in from a point the sink has
// already rendered: the server rewinds the sink by up to its latency. The sink's monitor cannot
// take back what it already passed on, so whoever records it would lose the sound's first
// milliseconds. The stream therefore opens with silence at least as long as that rewind: the
// sink's share of the target latency (the server gives it 30 ms of the 100).
constexpr pa_usec_t kLeadInUsec = 30000;

}  // namespace

PulseAudioOutput::PulseAudioOutput(std::shared_ptr<ServerLossReport> loss)
    : PulseStream("Tonvara playback", "Playback", std::move(loss)) {}

PulseAudioOutput::~PulseAudioOutput() {
    Close();
}

AudioStatus PulseAudioOutput::Open(const DeviceFormat& format, NoticeExecutor post,
                                   BufferNotice onPlayed) {
    const AudioStatus status = OpenStream(
        format, std::move(post), std::move(onPlayed),
        [this](pa_stream* stream, const pa_sample_spec& spec) {
            pa_stream_set_write_callback(stream, &PulseAudioOutput::OnWritable, this);
            pa_buffer_attr attr{};
            attr.maxlength = attr.prebuf = attr.minreq = attr.fragsize =
                static_cast<std::uint32_t>(-1);
            attr.tlength = static_cast<std::uint32_t>(pa_usec_to_bytes(kTargetLatencyUsec, &spec));
            const auto flags = static_cast<pa_stream_flags_t>(PA_STREAM_ADJUST_LATENCY |
                                                              PA_STREAM_INTERPOLATE_TIMING |
                                                              PA_STREAM_AUTO_TIMING_UPDATE);
            writeIndex_ = writeOffset_ = 0;
            written_ = headStart_ = lastPlayed_ = 0;
            paused_ = dryTriggered_ = false;
            // Unsigned 8-bit samples are silent at their middle, the signed ones at zero.
            leadIn_.assign(pa_usec_to_bytes(kLeadInUsec, &spec),
                           spec.format == PA_SAMPLE_U8 ? 0x80 : 0);
            leadInDue_ = true;
            return pa_stream_connect_playback(stream, nullptr, &attr, flags, nullptr, nullptr);
        });
    if (status.ok()) {
        PulseConnection::Lock lock(*connection_);
        tick_ = pa_context_rttime_new(connection_->Context(), pa_rtclock_now() + kTickUsec,
                                      &PulseAudioOutput::OnTick, this);
    }
    return status;
}

AudioStatus PulseAudioOutput::Write(AudioBuffer& buffer) {
    if (!connection_) {
        return AudioStatus::Error(DeviceError::NotOpen);
    }
    PulseConnection::Lock lock(*connection_);
    if (AudioStatus status = QueueBuffer(buffer); !status.ok()) {
        return status;
    }
    dryTriggered_ = false;
    // The server may be waiting for data already; it will not ask again.
    const size_t writable = pa_stream_writable_size(stream_);
    if (writable != static_cast<size_t>(-1)) {
        FeedServer(writable);
    }
    return AudioStatus::Ok();
}

AudioStatus PulseAudioOutput::Pause() {
    return Cork(true);
}

AudioStatus PulseAudioOutput::Restart() {
    return Cork(false);
}

AudioStatus PulseAudioOutput::Cork(bool pause) {
    if (!connection_) {
        return AudioStatus::Error(DeviceError::NotOpen);
    }
    PulseConnection::Lock lock(*connection_);
    pa_operation* cork = pa_stream_cork(stream_, pause ? 1 : 0, nullptr, nullptr);
    if (!cork) {
        return AudioStatus::Error(lost_ ? DeviceError::ServerLost : DeviceError::Failed);
    }
    pa_operation_unref(cork);
    paused_ = pause;
    return AudioStatus::Ok();
}

void PulseAudioOutput::Reset() {
    if (!connection_) {
        return;
    }
    PulseConnection::Lock lock(*connection_);
    CancelDrain();
    ForgetOperation(pa_stream_flush(stream_, nullptr, nullptr));
    if (paused_) {
        ForgetOperation(pa_stream_cork(stream_, 0, nullptr, nullptr));
        paused_ = false;
    }
    ReturnQueued();
    writeIndex_ = writeOffset_ = 0;
    written_ = headStart_ = lastPlayed_ = 0;
    dryTriggered_ = false;
    leadInDue_ = true;
}

void PulseAudioOutput::Close() {
    if (!connection_) {
        return;
    }
    Reset();
    {
        PulseConnection::Lock lock(*connection_);
        if (tick_) {
            pa_threaded_mainloop_get_api(connection_->Loop())->time_free(tick_);
            tick_ = nullptr;
        }
    }
    CloseStream();
}

std::uint64_t PulseAudioOutput::BytesPlayed() const {
    if (!connection_) {
        return 0;
    }
    PulseConnection::Lock lock(*connection_);
    return PlayedBytes();
}

void PulseAudioOutput::OnWritable(pa_stream*, size_t bytes, void* self) {
    static_cast<PulseAudioOutput*>(self)->FeedServer(bytes);
}

void PulseAudioOutput::OnTick(pa_mainloop_api*, pa_time_event* event, const struct timeval*,
                              void* self) {
    auto* output = static_cast<PulseAudioOutput*>(self);
    if (output->lost_) {
        return;
    }
    output->CompletePlayed();
    pa_context_rttime_restart(output->connection_->Context(), event, pa_rtclock_now() + kTickUsec);
}

void PulseAudioOutput::FeedServer(std::size_t bytes) {
    if (leadInDue_ && writeIndex_ < queue_.Size()) {
        // Not counted as written: the owner's bytes are heard only after it.
        if (pa_stream_write(stream_, leadIn_.data(), leadIn_.size(), nullptr, 0, PA_SEEK_RELATIVE) <
            0) {
            return;
        }
        leadInDue_ = false;
    }
    bool wrote = false;
    while (bytes > 0 && writeIndex_ < queue_.Size()) {
        AudioBuffer& buffer = *queue_.At(writeIndex_);
        const std::size_t n = std::min(bytes, buffer.length - writeOffset_);
        // Without a free callback the server library copies the data, so the owner's buffer
        // is never read after it comes back.
        if (n > 0 && pa_stream_write(stream_, buffer.data + writeOffset_, n, nullptr, 0,
                                     PA_SEEK_RELATIVE) < 0) {
            return;
        }
        wrote = wrote || n > 0;
        writeOffset_ += n;
        written_ += n;
        bytes -= n;
        if (writeOffset_ == buffer.length) {
            ++writeIndex_;
            writeOffset_ = 0;
        }
    }
    // Everything queued is with the server: have it play now rather than wait for its prebuffer
    // to fill, or a short last buffer would never sound; and hear when it has all been played.
    if (wrote && writeIndex_ == queue_.Size() && !dryTriggered_) {
        dryTriggered_ = true;
        ForgetOperation(pa_stream_trigger(stream_, nullptr, nullptr));
        if (!drain_) {
            drain_ = pa_stream_drain(stream_, &PulseAudioOutput::OnDrained, this);
        }
    }
}

void PulseAudioOutput::OnDrained(pa_stream*, int success, void* self) {
    auto* output = static_cast<PulseAudioOutput*>(self);
    if (output->drain_) {
        pa_operation_unref(output->drain_);
        output->drain_ = nullptr;
    }
    if (success) {
        output->lastPlayed_ = std::max(output->lastPlayed_, output->written_);
        output->CompleteWritten();
    }
}

void PulseAudioOutput::CancelDrain() {
    if (drain_) {
        pa_operation_cancel(drain_);
        pa_operation_unref(drain_);
        drain_ = nullptr;
    }
}

void PulseAudioOutput::CompleteWritten() {
    while (writeIndex_ > 0) {
        AudioBuffer& head = *queue_.Pop();
        headStart_ += head.length;
        --writeIndex_;
        completion_.Complete(head);
    }
}

std::uint64_t PulseAudioOutput::PlayedBytes() const {
    pa_usec_t latency = 0;
    int negative = 0;
    if (pa_stream_get_latency(stream_, &latency, &negative) < 0) {
        return lastPlayed_;  // no timing information yet (just opened or just reset)
    }
    // Latency is how long a byte written now waits to be heard; negative means the server ran
    // dry and has played everything written.
    const std::uint64_t waiting = negative ? 0 : pa_usec_to_bytes(latency, &spec_);
    const std::uint64_t played = written_ > waiting ? written_ - waiting : 0;
    lastPlayed_ = std::max(lastPlayed_, played);
    return lastPlayed_;
}

void PulseAudioOutput::CompletePlayed() {
    if (paused_ || queue_.Empty()) {
        return;
    }
    const std::uint64_t played = PlayedBytes();
    while (writeIndex_ > 0 && played >= headStart_ + queue_.At(0)->length) {
        AudioBuffer& head = *queue_.Pop();
        headStart_ += head.length;
        --writeIndex_;
        completion_.Complete(head);
    }
}

}  // namespace tonvara
