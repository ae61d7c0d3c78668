#include "platform/pulse_audio_input.h"

#include <utility>

#include "platform/capture_filler.h"

namespace tonvara {
namespace {

// Fragment size asked of the server: small, so a block is handed back soon after its last sample.
constexpr pa_usec_t kFragmentUsec = 20000;

}  // namespace

PulseAudioInput::PulseAudioInput(std::string sourceName, std::shared_ptr<ServerLossReport> loss)
    : PulseStream("Tonvara capture", "Microphone", std::move(loss)),
      sourceName_(std::move(sourceName)) {}

PulseAudioInput::~PulseAudioInput() {
    // Closing here, not in the base class, ends the callbacks while the object they point to is
    // still whole.
    Close();
}

AudioStatus PulseAudioInput::Open(const DeviceFormat& format, NoticeExecutor post,
                                  BufferNotice onFilled) {
    return OpenStream(format, std::move(post), std::move(onFilled),
                      [this](pa_stream* stream, const pa_sample_spec& spec) {
                          pa_stream_set_read_callback(stream, &PulseAudioInput::OnReadable, this);
                          pa_buffer_attr attr{};
                          attr.maxlength = static_cast<std::uint32_t>(-1);
                          attr.tlength = attr.prebuf = attr.minreq = static_cast<std::uint32_t>(-1);
                          attr.fragsize =
                              static_cast<std::uint32_t>(pa_usec_to_bytes(kFragmentUsec, &spec));
                          // The timing updates give BytesCaptured the server's latency as it goes.
                          const auto flags = static_cast<pa_stream_flags_t>(
                              PA_STREAM_ADJUST_LATENCY | PA_STREAM_START_CORKED |
                              PA_STREAM_INTERPOLATE_TIMING | PA_STREAM_AUTO_TIMING_UPDATE);
                          const char* source = sourceName_.empty() ? nullptr : sourceName_.c_str();
                          started_ = false;
                          bytesTaken_ = 0;
                          return pa_stream_connect_record(stream, source, &attr, flags);
                      });
}

AudioStatus PulseAudioInput::AddBuffer(AudioBuffer& buffer) {
    if (!connection_) {
        return AudioStatus::Error(DeviceError::NotOpen);
    }
    PulseConnection::Lock lock(*connection_);
    return QueueBuffer(buffer);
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
    // Cleared under the same lock as the buffers are returned, so no fragment can be written to a
    // buffer already handed back. The flush drops sound the server still holds, which would
    // otherwise open the next recording.
    started_ = false;
    ForgetOperation(pa_stream_cork(stream_, 1, nullptr, nullptr));
    ForgetOperation(pa_stream_flush(stream_, nullptr, nullptr));
    ReturnQueued();
}

void PulseAudioInput::Close() {
    Reset();
    CloseStream();
}

std::uint64_t PulseAudioInput::BytesCaptured() const {
    if (!connection_) {
        return 0;
    }
    PulseConnection::Lock lock(*connection_);
    // A record stream's latency is how long ago the oldest byte we have not read yet was
    // captured: the source's own buffer and the stream's. Without timing yet, only what was taken.
    pa_usec_t latency = 0;
    int negative = 0;
    if (stream_ == nullptr || pa_stream_get_latency(stream_, &latency, &negative) < 0 || negative) {
        return bytesTaken_;
    }
    return bytesTaken_ + pa_usec_to_bytes(latency, &spec_);
}

void PulseAudioInput::OnReadable(pa_stream* stream, size_t, void* self) {
    auto* input = static_cast<PulseAudioInput*>(self);
    while (pa_stream_readable_size(stream) > 0) {
        const void* data = nullptr;
        size_t bytes = 0;
        if (pa_stream_peek(stream, &data, &bytes) < 0 || bytes == 0) {
            break;
        }
        // A hole in the stream (data == nullptr) is delivered as silence; after a loss, or
        // before Start, nothing is.
        if (input->started_ && !input->lost_) {
            input->bytesTaken_ += FillCaptureBuffers(input->queue_, input->completion_,
                                                     static_cast<const std::uint8_t*>(data), bytes,
                                                     pa_frame_size(&input->spec_));
        }
        pa_stream_drop(stream);
    }
}

}  // namespace tonvara
