#pragma once
// What input and output streams share when they connect: the server's sample format for a
// DeviceFormat, the wait for the stream to come up and the error for a stream that did not.
// Internal to the platform library.

#include <pulse/pulseaudio.h>

#include <optional>

#include "platform/audio_device.h"
#include "platform/pulse_connection.h"

namespace tonvara {

// The server's sample spec for `format`; empty if the server has no such format.
std::optional<pa_sample_spec> ToSampleSpec(const DeviceFormat& format);

// Waits, lock held, for a connecting stream to become ready or fail, up to the connect timeout.
AudioStatus AwaitStream(PulseConnection& connection, pa_stream* stream);

// Drops our reference to an operation whose completion nobody waits for.
void ForgetOperation(pa_operation* operation);

// Lock held: detaches our callbacks, disconnects and releases the stream, and clears the pointer.
void ReleaseStream(pa_stream*& stream);

}  // namespace tonvara
