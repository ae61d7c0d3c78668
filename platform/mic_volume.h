#pragma once
// The recording level of the capture devices: lists the sources that are real inputs and reads
// or sets each one's volume, through a capture mixer (platform/capture_mixer.h). The level is
// on the mixer's 0 ... 65535 scale. Owner's thread.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/capture_mixer.h"

namespace tonvara {

// Two thirds of full scale, applied to every capture device at start-up.
inline constexpr std::uint32_t kStartupRecordingLevel = 43690;

class CMicVolume {
  public:
    // Over a mixer of the installed device factory.
    CMicVolume();
    explicit CMicVolume(std::unique_ptr<CaptureMixer> mixer);
    ~CMicVolume();
    CMicVolume(const CMicVolume&) = delete;
    CMicVolume& operator=(const CMicVolume&) = delete;

    // Appends every capture device to the lists (never cleared). Always true; no server means
    // nothing is appended.
    bool EnumerateCaptureMixers();
    // Reads the current device's volume into Level() and Maximum(). False if the server or the
    // device cannot be reached; Level() and Maximum() are then 0 and 65535.
    bool ReadRecordingLevel();
    // Sets `device`'s volume to `value` on every channel. False if the server or the device
    // cannot be reached. Level() and Maximum() return to 0 and 65535.
    bool SetRecordingLevel(std::uint32_t value, std::uint32_t device);
    // Enumerates, then sets every device found to kStartupRecordingLevel.
    void ApplyStartupLevel();

    const std::vector<std::string>& DeviceNames() const { return names_; }
    const std::vector<std::uint32_t>& DeviceIds() const { return ids_; }
    void SetCurrentDevice(std::uint32_t device) { current_ = device; }
    std::uint32_t Level() const { return level_; }
    std::uint32_t Maximum() const { return maximum_; }

  private:
    std::unique_ptr<CaptureMixer> mixer_;
    std::uint32_t current_ = 0;
    std::vector<std::string> names_;
    std::vector<std::uint32_t> ids_;
    std::uint32_t level_ = 0;
    std::uint32_t maximum_ = kFullRecordingLevel;
};

}  // namespace tonvara
