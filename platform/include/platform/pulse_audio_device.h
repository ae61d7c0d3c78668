#pragma once
// Devices on the sound server (PulseAudio, or PipeWire's pulse server): the default source and
// sink, each device with its own connection and server thread. Connecting never spawns a server
// and gives up after kServerConnectTimeout.

#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio_device.h"
#include "platform/message_sink.h"
#include "platform/server_loss_report.h"

namespace tonvara {

inline constexpr std::chrono::milliseconds kServerConnectTimeout{3000};

class PulseAudioDevices final : public AudioDeviceFactory {
  public:
    // messages: where the loss of the server is said, once, on lossPost's thread (the UI
    // thread's loop), or without one on the loop of the device that noticed it; it must outlive
    // the devices. captureSamples: when not empty, capture hears these samples (mono, 44100 Hz,
    // 16-bit), looped in real time, instead of any source; for demonstrations (--input-file)
    // and tests without a microphone.
    explicit PulseAudioDevices(MessageSink& messages, NoticeExecutor lossPost = {},
                               std::vector<std::int16_t> captureSamples = {});

    std::unique_ptr<AudioInput> CreateSourceInput(const std::string& sourceName) override;
    std::unique_ptr<AudioOutput> CreateOutput() override;
    std::unique_ptr<CaptureMixer> CreateMixer() override;

  private:
    std::shared_ptr<ServerLossReport> loss_;
    std::shared_ptr<const std::vector<std::int16_t>> captureSamples_;
};

}  // namespace tonvara
