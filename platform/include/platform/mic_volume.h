#pragma once
// The recording level of the capture devices on the sound server: its sources that are real
// inputs and their volumes (see CaptureMixer). UI thread; each call waits for the server (a few
// milliseconds, at most a few seconds if the server hangs). Internal to the platform library;
// reach it through the factory's CreateMixer().

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/capture_mixer.h"

struct pa_source_info;

namespace tonvara {

class PulseConnection;

// The recording level on the sound server (PulseAudio or PipeWire's pulse server).
class MicVolume final : public CaptureMixer {
  public:
    MicVolume();
    ~MicVolume() override;
    MicVolume(const MicVolume&) = delete;
    MicVolume& operator=(const MicVolume&) = delete;

    bool EnumerateCaptureMixers() override;
    bool ReadRecordingLevel() override;
    bool SetRecordingLevel(std::uint32_t value, std::uint32_t device) override;
    std::string DefaultSourceName() override;

  private:
    // The connection, made on first use and made again after a loss; nullptr without a server.
    PulseConnection* Server();
    // What reading and setting a level begin with: Level() and Maximum() back to 0 and 65535,
    // then `each` run on the source `device`. False if the server or the source cannot be
    // reached.
    bool QuerySource(std::uint32_t device, std::function<void(const pa_source_info&)> each);

    std::unique_ptr<PulseConnection> server_;
};

// Conversions between the 0 ... 65535 scale and the server's volume (65536 = 100 %), each the
// nearest value, so a level survives a round trip.
std::uint32_t LevelToServerVolume(std::uint32_t level);
std::uint32_t ServerVolumeToLevel(std::uint32_t volume);

}  // namespace tonvara
