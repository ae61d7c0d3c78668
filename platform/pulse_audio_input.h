#pragma once
// Capture from one of the server's sources, or from its default source. Buffers are filled on the
// server thread as data arrives (in fragments of about 20 ms) and handed back when full. Internal
// to the platform library; reach it through PulseAudioDevices.

#include <memory>
#include <string>

#include "platform/audio_device.h"
#include "platform/buffer_completion.h"
#include "platform/buffer_ring.h"
#include "platform/pulse_connection.h"
#include "platform/server_loss_report.h"

namespace tonvara {

class PulseAudioInput final : public AudioInput {
  public:
    // An empty name follows the server's default source. loss: the report shared by the
    // devices of one server.
    PulseAudioInput(std::string sourceName, std::shared_ptr<ServerLossReport> loss);
    ~PulseAudioInput() override;

    AudioStatus Open(const DeviceFormat& format, NoticeExecutor post,
                     BufferNotice onFilled) override;
    bool IsOpen() const override { return connection_ != nullptr; }
    AudioStatus AddBuffer(AudioBuffer& buffer) override;
    void Start() override;
    void Reset() override;
    void Close() override;
    bool Lost() const override;

  private:
    static void OnStreamState(pa_stream* stream, void* self);
    static void OnReadable(pa_stream* stream, size_t bytes, void* self);
    void Deliver(const std::uint8_t* data, std::size_t bytes);
    void OnLost();

    const std::string sourceName_;
    std::unique_ptr<PulseConnection> connection_;
    pa_threaded_mainloop* loop_ = nullptr;
    pa_stream* stream_ = nullptr;
    std::shared_ptr<ServerLossReport> loss_;
    NoticeExecutor post_;
    BufferCompletion completion_;
    BufferRing queue_;  // guarded by the server thread's lock
    bool started_ = false;
    bool opened_ = false;  // the stream came up; set and read under the lock
    bool lost_ = false;
};

}  // namespace tonvara
