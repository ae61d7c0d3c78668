#pragma once
// A capture device that hears a fixed recording instead of a microphone: the samples are played
// into the queued buffers in real time (in 20 ms steps, on a thread of its own) and start over at
// the end. It accepts only the analysis format. Internal to the platform library; made by a
// PulseAudioDevices given capture samples.

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/audio_device.h"
#include "platform/buffer_completion.h"
#include "platform/buffer_ring.h"

namespace tonvara {

class LoopedCaptureInput final : public AudioInput {
  public:
    explicit LoopedCaptureInput(std::shared_ptr<const std::vector<std::int16_t>> samples);
    ~LoopedCaptureInput() override;

    AudioStatus Open(const DeviceFormat& format, NoticeExecutor post,
                     BufferNotice onFilled) override;
    bool IsOpen() const override { return clock_.joinable(); }
    AudioStatus AddBuffer(AudioBuffer& buffer) override;
    void Start() override;
    void Reset() override;
    void Close() override;

  private:
    void Run();
    // Delivers `count` samples from the loop position; mutex_ held.
    void Deliver(std::size_t count);

    std::shared_ptr<const std::vector<std::int16_t>> samples_;
    std::thread clock_;
    std::mutex mutex_;
    std::condition_variable wake_;
    // Guarded by mutex_.
    BufferCompletion completion_;
    BufferRing queue_;
    std::size_t position_ = 0;
    std::uint64_t delivered_ = 0;  // samples delivered since Start
    std::chrono::steady_clock::time_point startedAt_;
    bool started_ = false;
    bool stopping_ = false;
};

}  // namespace tonvara
