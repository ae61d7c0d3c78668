#pragma once
// What input and output streams share when they open: the server's sample format for a
// DeviceFormat, a connection and a new stream, the wait for the stream to come up and the error
// for a stream that did not. Internal to the platform library.

#include <pulse/pulseaudio.h>

#include <functional>
#include <memory>

#include "platform/audio_device.h"
#include "platform/pulse_connection.h"

namespace tonvara {

// A device's stream while it opens: its own connection and the stream, not yet connected;
// the device takes both over.
struct OpeningStream {
    std::unique_ptr<PulseConnection> connection;
    pa_stream* stream = nullptr;
    pa_sample_spec spec{};
};

// How every device's open begins: the server's spec for `format`, a connection of the device's
// own (`onLost` runs on the server thread, lock held, if it breaks later) and a new stream called
// `streamName`. On failure the status says why and nothing is kept. Owner's thread.
AudioStatus BeginStream(const DeviceFormat& format, const char* clientName, const char* streamName,
                        std::function<void()> onLost, OpeningStream& opening);

// How it ends, lock held: `connectResult` is what pa_stream_connect_record or _playback
// returned; then waits for the stream to come up, up to the connect timeout. A stream that did
// not is released and the pointer cleared.
AudioStatus FinishStream(PulseConnection& connection, pa_stream*& stream, int connectResult);

// Drops our reference to an operation whose completion nobody waits for.
void ForgetOperation(pa_operation* operation);

// Lock held: detaches our callbacks, disconnects and releases the stream, and clears the pointer.
void ReleaseStream(pa_stream*& stream);

}  // namespace tonvara
