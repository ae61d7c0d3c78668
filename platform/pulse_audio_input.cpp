#include "platform/pulse_audio_input.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/pulse_stream_setup.h"

namespace tonvara {
namespace {

// Fragment size asked of the server: small, so a block is handed back soon after its last sample.
constexpr pa_usec_t kFragmentUsec = 20000;

}  // namespace

PulseAudioInput::PulseAudioInput(std::string sourceName, std::shared_ptr<ServerLossReport> loss)
    : sourceName_(std::move(sourceName)), loss_(std::move(loss)) {}

PulseAudioInput::~PulseAudioInput() {
    Close();
}

AudioStatus PulseAudioInput::Open(const DeviceFormat& format, NoticeExecutor post,
                                  BufferNotice onFilled) {
    if (connection_) {
        return AudioStatus::Error(kAudioErrorFailed, "already open");
    }
    OpeningStream opening;
    AudioStatus status = BeginStream(
        format, "Tonvara capture", "Microphone", [this] { OnLost(); }, opening);
    if (!status.ok()) {
        return status;
    }
    post_ = std::move(post);
    completion_ = BufferCompletion(post_, std::move(onFilled));
    std::unique_ptr<PulseConnection>& connection = opening.connection;

    PulseConnection::Lock lock(*connection);
    loop_ = connection->Loop();
    stream_ = opening.stream;
    pa_stream_set_state_callback(stream_, &PulseAudioInput::OnStreamState, this);
    pa_stream_set_read_callback(stream_, &PulseAudioInput::OnReadable, this);
    pa_buffer_attr attr{};
    attr.maxlength = static_cast<std::uint32_t>(-1);
    attr.tlength = attr.prebuf = attr.minreq = static_cast<std::uint32_t>(-1);
    attr.fragsize = static_cast<std::uint32_t>(pa_usec_to_bytes(kFragmentUsec, &opening.spec));
    const auto flags =
        static_cast<pa_stream_flags_t>(PA_STREAM_ADJUST_LATENCY | PA_STREAM_START_CORKED);
    const char* source = sourceName_.empty() ? nullptr : sourceName_.c_str();
    status =
        FinishStream(*connection, stream_, pa_stream_connect_record(stream_, source, &attr, flags));
    if (!status.ok()) {
        return status;  // the connection goes with `opening`
    }
    started_ = false;
    lost_ = false;
    opened_ = true;
    connection_ = std::move(connection);
    loss_->Rearm();
    return status;
}

AudioStatus PulseAudioInput::AddBuffer(AudioBuffer& buffer) {
    if (!connection_) {
        return AudioStatus::Error(kAudioErrorNotOpen);
    }
    PulseConnection::Lock lock(*connection_);
    if (lost_) {
        return AudioStatus::Error(kAudioErrorServerLost);
    }
    completion_.Queue(buffer);
    if (!queue_.Push(&buffer)) {
        return AudioStatus::Error(kAudioErrorQueueFull);
    }
    return AudioStatus::Ok();
}

void PulseAudioInput::Start() {
    if (!connection_) {
        return;
    }
    PulseConnection::Lock lock(*connection_);
    started_ = true;
    ForgetOperation(pa_stream_cork(stream_, 0, nullptr, nullptr));
}

void PulseAudioInput::Reset() {
    if (!connection_) {
        return;
    }
    PulseConnection::Lock lock(*connection_);
    started_ = false;
    ForgetOperation(pa_stream_cork(stream_, 1, nullptr, nullptr));
    ForgetOperation(pa_stream_flush(stream_, nullptr, nullptr));
    while (!queue_.Empty()) {
        completion_.Complete(*queue_.Pop());
    }
}

void PulseAudioInput::Close() {
    if (!connection_) {
        return;
    }
    Reset();
    {
        PulseConnection::Lock lock(*connection_);
        ReleaseStream(stream_);
        opened_ = false;
    }
    connection_.reset();
}

void PulseAudioInput::OnStreamState(pa_stream* stream, void* self) {
    auto* input = static_cast<PulseAudioInput*>(self);
    // Only a stream that was open can be lost; during Open a failure is the open's own result.
    if (input->opened_ && pa_stream_get_state(stream) == PA_STREAM_FAILED) {
        input->OnLost();
    }
    pa_threaded_mainloop_signal(input->loop_, 0);
}

void PulseAudioInput::OnReadable(pa_stream* stream, size_t, void* self) {
    auto* input = static_cast<PulseAudioInput*>(self);
    while (pa_stream_readable_size(stream) > 0) {
        const void* data = nullptr;
        size_t bytes = 0;
        if (pa_stream_peek(stream, &data, &bytes) < 0 || bytes == 0) {
            break;
        }
        // A hole in the stream (data == nullptr) is delivered as silence.
        input->Deliver(static_cast<const std::uint8_t*>(data), bytes);
        pa_stream_drop(stream);
    }
}

void PulseAudioInput::Deliver(const std::uint8_t* data, std::size_t bytes) {
    if (!started_) {
        return;
    }
    std::size_t offset = 0;
    while (offset < bytes && !queue_.Empty()) {
        AudioBuffer& buffer = *queue_.At(0);
        const std::size_t n = std::min(bytes - offset, buffer.length - buffer.bytesRecorded);
        if (data) {
            std::memcpy(buffer.data + buffer.bytesRecorded, data + offset, n);
        } else {
            std::memset(buffer.data + buffer.bytesRecorded, 0, n);
        }
        buffer.bytesRecorded += n;
        offset += n;
        if (buffer.bytesRecorded == buffer.length) {
            queue_.Pop();
            completion_.Complete(buffer);
        }
    }
}

void PulseAudioInput::OnLost() {
    if (lost_ || !opened_) {
        return;
    }
    // Queued buffers stay with the device: handing them back would only have them queued again
    // at once. Reset or Close returns them.
    lost_ = true;
    started_ = false;
    loss_->Report(post_);
}

bool PulseAudioInput::Lost() const {
    if (!connection_) {
        return false;
    }
    PulseConnection::Lock lock(*connection_);
    return lost_;
}

}  // namespace tonvara
