#pragma once
// Capture from one of the server's sources, or from its default source. Buffers are filled on the
// server thread as data arrives (in fragments of about 20 ms) and handed back when full. Internal
// to the platform library; reach it through PulseAudioDevices.

#include <string>

#include "platform/audio_device.h"
#include "platform/pulse_stream.h"

namespace tonvara {

class PulseAudioInput final : public AudioInput, private PulseStream {
  public:
    // An empty name follows the server's default source. loss: the report shared by the
    // devices of one server.
    PulseAudioInput(std::string sourceName, std::shared_ptr<ServerLossReport> loss);
    ~PulseAudioInput() override;

    AudioStatus Open(const DeviceFormat& format, NoticeExecutor post,
                     BufferNotice onFilled) override;
    bool IsOpen() const override { return StreamIsOpen(); }
    AudioStatus AddBuffer(AudioBuffer& buffer) override;
    void Start() override;
    void Reset() override;
    void Close() override;
    bool Lost() const override { return StreamLost(); }
    // What the buffers took, and what the server holds for us by its latency figure.
    std::uint64_t BytesCaptured() const override;

  private:
    static void OnReadable(pa_stream* stream, size_t bytes, void* self);

    const std::string sourceName_;
    bool started_ = false;          // guarded by the server thread's lock
    std::uint64_t bytesTaken_ = 0;  // into the buffers since the open; guarded by the lock
};

}  // namespace tonvara
