#pragma once
// The capture mixer of the sound server: one connection of its own, made on first use and made
// again after a loss. Internal to the platform library; reach it through
// ServerAudioDevices().CreateMixer().

#include <cstdint>
#include <memory>

#include "platform/capture_mixer.h"

namespace tonvara {

class PulseConnection;

class PulseCaptureMixer final : public CaptureMixer {
  public:
    PulseCaptureMixer();
    ~PulseCaptureMixer() override;

    std::vector<CaptureSource> Sources() override;
    std::optional<std::uint32_t> Volume(std::uint32_t id) override;
    bool SetVolume(std::uint32_t id, std::uint32_t level) override;

  private:
    // nullptr without a server.
    PulseConnection* Server();

    std::unique_ptr<PulseConnection> server_;
};

// Conversions between the 0 ... 65535 scale and the server's volume (65536 = 100 %), each the
// nearest value, so a level survives a round trip.
std::uint32_t LevelToServerVolume(std::uint32_t level);
std::uint32_t ServerVolumeToLevel(std::uint32_t volume);

}  // namespace tonvara
