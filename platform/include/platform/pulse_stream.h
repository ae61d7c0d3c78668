#pragma once
// What a device's stream on the sound server goes through whichever way the audio flows: the
// open (a connection of its own, the stream, the wait for it to come up), the queue of buffers
// the owner lent it, the loss of the server while open, and the close. Input and output derive
// from it and add what they do with the data. Internal to the platform library.

#include <pulse/pulseaudio.h>

#include <functional>
#include <memory>

#include "platform/audio_device.h"
#include "platform/buffer_completion.h"
#include "platform/buffer_ring.h"
#include "platform/pulse_connection.h"
#include "platform/server_loss_report.h"

namespace tonvara {

class PulseStream {
  public:
    PulseStream(const PulseStream&) = delete;
    PulseStream& operator=(const PulseStream&) = delete;

  protected:
    // The names the server lists the device's connection and stream under. loss: the report
    // shared by the devices of one server.
    PulseStream(const char* clientName, const char* streamName,
                std::shared_ptr<ServerLossReport> loss);
    ~PulseStream() = default;

    // Called lock held with the new stream and its sample spec, once the stream's state is
    // watched: sets the device's own callbacks and returns what pa_stream_connect_record or
    // pa_stream_connect_playback returned.
    using Connector = std::function<int(pa_stream* stream, const pa_sample_spec& spec)>;

    // Owner's thread. On failure the status says why and nothing is kept.
    AudioStatus OpenStream(const DeviceFormat& format, NoticeExecutor post, BufferNotice notice,
                           const Connector& connect);
    // Owner's thread, after the device has handed its buffers back: releases the stream and the
    // connection. No callback of the stream runs after it returns.
    void CloseStream();
    bool StreamIsOpen() const { return connection_ != nullptr; }
    bool StreamLost() const;

    // Lock held: prepares `buffer` and queues it, unless the server is lost or the queue full.
    AudioStatus QueueBuffer(AudioBuffer& buffer);
    // Lock held: hands back every queued buffer, oldest first.
    void ReturnQueued();

    std::unique_ptr<PulseConnection> connection_;  // set while open
    // Below guarded by the server thread's lock.
    pa_stream* stream_ = nullptr;
    pa_sample_spec spec_{};
    BufferCompletion completion_;
    BufferRing queue_;
    bool lost_ = false;

  private:
    static void OnStreamState(pa_stream* stream, void* self);
    void OnLost();

    const char* const clientName_;
    const char* const streamName_;
    const std::shared_ptr<ServerLossReport> loss_;
    pa_threaded_mainloop* loop_ = nullptr;
    NoticeExecutor post_;
    bool opened_ = false;  // the stream came up; set and read under the lock
};

// Drops our reference to an operation whose completion nobody waits for.
void ForgetOperation(pa_operation* operation);

}  // namespace tonvara
