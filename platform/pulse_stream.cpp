/*
 * Carries what capture and playback streams share: opening, closing, the buffer queue and the
 * detection of a loss. OpenStream makes a connection, lets the caller's connector set up its
 * direction, and waits for the stream to settle; connection_ is set only on success, so it also
 * serves as the mark of an open device. Stream callbacks arrive on the server thread with its lock
 * held, and owner calls take the same lock before touching the queue or lost_.
 */
#include "platform/pulse_stream.h"

#include <optional>
#include <utility>

#include "platform/pulse_audio_device.h"

namespace tonvara {
namespace {

// The server's sample spec for `format`; empty if the server has no such format.
std::optional<pa_sample_spec> ToSampleSpec(const DeviceFormat& format) {
    pa_sample_spec spec{};
    switch (format.bitsPerSample) {
        case 8:
            spec.format = PA_SAMPLE_U8;
            break;
        case 16:
            spec.format = PA_SAMPLE_S16LE;
            break;
        case 24:
            spec.format = PA_SAMPLE_S24LE;
            break;
        case 32:
            spec.format = PA_SAMPLE_S32LE;
            break;
        default:
            return std::nullopt;
    }
    // The range is checked before the narrowing casts below: 257 channels would otherwise become 1
    // in eight bits and pass as valid.
    if (format.channels < 1 || format.channels > static_cast<int>(PA_CHANNELS_MAX) ||
        format.samplesPerSecond < 1) {
        return std::nullopt;
    }
    spec.rate = static_cast<std::uint32_t>(format.samplesPerSecond);
    spec.channels = static_cast<std::uint8_t>(format.channels);
    if (!pa_sample_spec_valid(&spec)) {
        return std::nullopt;
    }
    return spec;
}

// Waits, lock held, for a connecting stream to become ready or fail, up to the connect timeout.
AudioStatus AwaitStream(PulseConnection& connection, pa_stream* stream) {
    const auto deadline = std::chrono::steady_clock::now() + kServerConnectTimeout;
    const bool settled = connection.WaitUntil(
        [stream] {
            const auto state = pa_stream_get_state(stream);
            return state == PA_STREAM_READY || state == PA_STREAM_FAILED ||
                   state == PA_STREAM_TERMINATED;
        },
        deadline);
    if (!settled) {
        return AudioStatus::Error(DeviceError::Timeout);
    }
    if (pa_stream_get_state(stream) == PA_STREAM_READY) {
        return AudioStatus::Ok();
    }
    // The stream failed rather than timed out; the reason is kept as the context's last error, so
    // it is read before any further call can replace it.
    switch (pa_context_errno(connection.Context())) {
        case PA_ERR_NOENTITY:
            return AudioStatus::Error(DeviceError::NoDevice, connection.LastErrorText());
        case PA_ERR_INVALID:
            // A source name with a newline or 300 characters, say: not a question of format.
            return AudioStatus::Error(DeviceError::Invalid, connection.LastErrorText());
        case PA_ERR_NOTSUPPORTED:
            return AudioStatus::Error(DeviceError::BadFormat, connection.LastErrorText());
        default:
            return AudioStatus::Error(DeviceError::Failed, connection.LastErrorText());
    }
}

// Lock held: detaches our callbacks, disconnects and releases the stream, and clears the pointer.
void ReleaseStream(pa_stream*& stream) {
    // Callbacks go first because they carry a pointer to the device, and disconnecting changes the
    // stream's state. Disconnecting does not drop our reference, hence the unref.
    pa_stream_set_state_callback(stream, nullptr, nullptr);
    pa_stream_set_read_callback(stream, nullptr, nullptr);
    pa_stream_set_write_callback(stream, nullptr, nullptr);
    pa_stream_disconnect(stream);
    pa_stream_unref(stream);
    stream = nullptr;
}

}  // namespace

PulseStream::PulseStream(const char* clientName, const char* streamName,
                         std::shared_ptr<ServerLossReport> loss)
    : clientName_(clientName), streamName_(streamName), loss_(std::move(loss)) {}

AudioStatus PulseStream::OpenStream(const DeviceFormat& format, NoticeExecutor post,
                                    BufferNotice notice, const Connector& connect) {
    if (connection_) {
        return AudioStatus::Error(DeviceError::Failed, "already open");
    }
    const auto spec = ToSampleSpec(format);
    if (!spec) {
        return AudioStatus::Error(DeviceError::BadFormat);
    }
    auto connection = std::make_unique<PulseConnection>();
    AudioStatus status =
        connection->Connect(clientName_, kServerConnectTimeout, [this] { OnLost(); });
    if (!status.ok()) {
        return status;
    }
    // Declared after the connection, so on an early return the lock is released first; the
    // connection's destructor takes the lock itself and then stops the thread.
    PulseConnection::Lock lock(*connection);
    pa_stream* stream = pa_stream_new(connection->Context(), streamName_, &*spec, nullptr);
    if (!stream) {
        return AudioStatus::Error(DeviceError::BadFormat, connection->LastErrorText());
    }
    post_ = std::move(post);
    completion_ = BufferCompletion(post_, std::move(notice));
    spec_ = *spec;
    stream_ = stream;
    // Set before the state callback is installed: OnStreamState signals through loop_ while
    // connection_ is still empty.
    loop_ = connection->Loop();
    pa_stream_set_state_callback(stream_, &PulseStream::OnStreamState, this);
    const int connected = connect(stream_, spec_);
    status = connected < 0 ? AudioStatus::Error(DeviceError::Failed, connection->LastErrorText())
                           : AwaitStream(*connection, stream_);
    if (!status.ok()) {
        ReleaseStream(stream_);
        return status;  // the connection goes with this scope
    }
    lost_ = false;
    // From here a failure counts as a loss. The lock is still held, so the server thread cannot
    // see opened_ set while connection_ is empty.
    opened_ = true;
    connection_ = std::move(connection);
    loss_->Rearm();
    return status;
}

void PulseStream::CloseStream() {
    if (!connection_) {
        return;
    }
    {
        PulseConnection::Lock lock(*connection_);
        ReleaseStream(stream_);
        opened_ = false;
    }
    // Outside the block above, since the destructor locks the connection again and the lock must
    // not outlive it.
    connection_.reset();
}

bool PulseStream::StreamLost() const {
    if (!connection_) {
        return false;
    }
    PulseConnection::Lock lock(*connection_);
    return lost_;
}

AudioStatus PulseStream::QueueBuffer(AudioBuffer& buffer) {
    // Refused after a loss, as no server is left to fill or play the buffer.
    if (lost_) {
        return AudioStatus::Error(DeviceError::ServerLost);
    }
    completion_.Queue(buffer);
    if (!queue_.Push(&buffer)) {
        return AudioStatus::Error(DeviceError::QueueFull);
    }
    return AudioStatus::Ok();
}

// Call with the lock held. Each buffer leaves the queue before its completion is announced, oldest
// first, so it is no longer queued here when its owner hears of it.
void PulseStream::ReturnQueued() {
    while (!queue_.Empty()) {
        completion_.Complete(*queue_.Pop());
    }
}

void PulseStream::OnStreamState(pa_stream* stream, void* self) {
    auto* device = static_cast<PulseStream*>(self);
    if (pa_stream_get_state(stream) == PA_STREAM_FAILED) {
        device->OnLost();
    }
    pa_threaded_mainloop_signal(device->loop_, 0);
}

// One broken connection can arrive here twice, through the connection's onLost and through the
// stream's FAILED state; lost_ lets only the first be reported.
void PulseStream::OnLost() {
    // Only a stream that was open can be lost; during the open a failure is the open's own result.
    if (lost_ || !opened_) {
        return;
    }
    // Queued buffers stay with the device: handing them back would only have them queued again
    // at once. Reset or Close returns them.
    lost_ = true;
    loss_->Report(post_);
}

// For requests whose outcome nobody waits for. Dropping the reference does not cancel the
// operation, and a null one, which the library returns when a request fails, is skipped.
void ForgetOperation(pa_operation* operation) {
    if (operation) {
        pa_operation_unref(operation);
    }
}

}  // namespace tonvara
