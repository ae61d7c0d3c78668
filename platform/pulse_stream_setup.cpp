/*
 * Splits the opening of a PulseAudio stream into two halves, with the caller's own connect call
 * between them. BeginStream checks the format, connects to the server and hands over an
 * unconnected stream. The caller then locks the connection, installs its callbacks, connects the
 * stream for recording or playback and passes the result to FinishStream. That waits for the
 * stream to become ready, or releases it and returns the reason.
 */
#include "platform/pulse_stream_setup.h"

#include <optional>
#include <utility>

#include "platform/pulse_audio_device.h"

namespace tonvara {
namespace {

// The server's sample spec for `format`; empty if the server has no such format.
std::optional<pa_sample_spec> ToSampleSpec(const DeviceFormat& format) {
    pa_sample_spec spec{};
    // Selects integer PCM by width; 24 bits are three packed bytes, not four. Other widths, such
    // as 12 or 20, are refused.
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
    // Tested on the signed values, before the casts below: a rate of -1 would otherwise become
    // 4294967295.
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
    // The wait looks at the state when the loop is signalled, so the stream needs a state callback
    // that signals; without one a ready stream may go unnoticed until the deadline.
    const bool settled = connection.WaitUntil(
        [stream] {
            const auto state = pa_stream_get_state(stream);
            return state == PA_STREAM_READY || state == PA_STREAM_FAILED ||
                   state == PA_STREAM_TERMINATED;
        },
        deadline);
    if (!settled) {
        return AudioStatus::Error(kAudioErrorTimeout);
    }
    if (pa_stream_get_state(stream) == PA_STREAM_READY) {
        return AudioStatus::Ok();
    }
    // Streams have no error code of their own, so the context's last error tells a missing device
    // from a bad name or format.
    switch (pa_context_errno(connection.Context())) {
        case PA_ERR_NOENTITY:
            return AudioStatus::Error(kAudioErrorNoDevice, connection.LastErrorText());
        case PA_ERR_INVALID:
            // A source name with a newline or 300 characters, say: not a question of format.
            return AudioStatus::Error(kAudioErrorInvalid, connection.LastErrorText());
        case PA_ERR_NOTSUPPORTED:
            return AudioStatus::Error(kAudioErrorBadFormat, connection.LastErrorText());
        default:
            return AudioStatus::Error(kAudioErrorFailed, connection.LastErrorText());
    }
}

}  // namespace

// The format is checked first, so a bad one costs no connection.
AudioStatus BeginStream(const DeviceFormat& format, const char* clientName, const char* streamName,
                        std::function<void()> onLost, OpeningStream& opening) {
    const auto spec = ToSampleSpec(format);
    if (!spec) {
        return AudioStatus::Error(kAudioErrorBadFormat);
    }
    auto connection = std::make_unique<PulseConnection>();
    const AudioStatus status =
        connection->Connect(clientName, kServerConnectTimeout, std::move(onLost));
    if (!status.ok()) {
        return status;
    }
    // Declared after the connection, so on an early return the lock is released before the
    // connection is destroyed.
    PulseConnection::Lock lock(*connection);
    pa_stream* stream = pa_stream_new(connection->Context(), streamName, &*spec, nullptr);
    if (!stream) {
        return AudioStatus::Error(kAudioErrorBadFormat, connection->LastErrorText());
    }
    // Filled in when nothing can fail any more, so a failed call leaves opening untouched. The
    // lock ends with this function, and the caller takes it again before connecting.
    opening.stream = stream;
    opening.spec = *spec;
    opening.connection = std::move(connection);
    return status;
}

// The status, with its error text, is made before the release, since the release clears the stream
// and may change the context's last error.
AudioStatus FinishStream(PulseConnection& connection, pa_stream*& stream, int connectResult) {
    const AudioStatus status =
        connectResult < 0 ? AudioStatus::Error(kAudioErrorFailed, connection.LastErrorText())
                          : AwaitStream(connection, stream);
    if (!status.ok()) {
        ReleaseStream(stream);
    }
    return status;
}

void ForgetOperation(pa_operation* operation) {
    if (operation) {
        pa_operation_unref(operation);
    }
}

// Expects a stream, not null. The callbacks are removed first, so the disconnect does not call
// into a device that is closing.
void ReleaseStream(pa_stream*& stream) {
    pa_stream_set_state_callback(stream, nullptr, nullptr);
    pa_stream_set_read_callback(stream, nullptr, nullptr);
    pa_stream_set_write_callback(stream, nullptr, nullptr);
    pa_stream_disconnect(stream);
    pa_stream_unref(stream);
    stream = nullptr;
}

}  // namespace tonvara
