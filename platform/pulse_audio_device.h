#pragma once
// Devices on the sound server (PulseAudio, or PipeWire's pulse server): the default source and
// sink, each device with its own connection and server thread. Connecting never spawns a server
// and gives up after kServerConnectTimeout.

#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio_device.h"

namespace tonvara {

inline constexpr std::chrono::milliseconds kServerConnectTimeout{3000};

class PulseAudioDevices final : public AudioDeviceFactory {
  public:
    // captureSamples: when not empty, capture hears these samples (mono, 44100 Hz, 16-bit),
    // looped in real time, instead of the default source; for demonstrations (--input-file)
    // and tests without a microphone.
    explicit PulseAudioDevices(std::vector<std::int16_t> captureSamples = {});

    std::unique_ptr<AudioInput> CreateInput() override;
    std::unique_ptr<AudioOutput> CreateOutput() override;
    std::unique_ptr<CaptureMixer> CreateMixer() override;

  private:
    std::shared_ptr<const std::vector<std::int16_t>> captureSamples_;
};

// Where the loss of the server is reported (once, through Messages()). The application passes an
// executor posting to its UI thread; until then the report runs on the device owner's loop.
void SetServerLossExecutor(NoticeExecutor post);

// Called by a device's server thread when its connection or stream breaks while open.
void ReportServerLost(const NoticeExecutor& ownerPost);
// Called after each successful open, so a later loss is reported again.
void RearmServerLossReport();

}  // namespace tonvara
