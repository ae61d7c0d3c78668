#pragma once
// The recording level of the capture devices: lists the server's sources that are real inputs
// (not the monitors of outputs) and reads or sets each one's volume on a 0 ... 65535 scale,
// where 65535 is the server's 100 %. Values above 65535 amplify (up to the server's maximum).
// UI thread; each call waits for the server (a few milliseconds, at most a few seconds if the
// server hangs).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tonvara {

class PulseConnection;

inline constexpr std::uint32_t kFullRecordingLevel = 65535;
// Two thirds of full scale, applied to every capture device at start-up.
inline constexpr std::uint32_t kStartupRecordingLevel = 43690;

class CMicVolume {
  public:
    CMicVolume();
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
    std::uint32_t CurrentDevice() const { return current_; }
    std::uint32_t Level() const { return level_; }
    std::uint32_t Maximum() const { return maximum_; }

  private:
    // The connection, made on first use and made again after a loss; nullptr without a server.
    PulseConnection* Server();

    std::unique_ptr<PulseConnection> server_;
    std::uint32_t current_ = 0;
    std::vector<std::string> names_;
    std::vector<std::uint32_t> ids_;
    std::uint32_t level_ = 0;
    std::uint32_t maximum_ = kFullRecordingLevel;
};

// Conversions between the 0 ... 65535 scale and the server's volume (65536 = 100 %), each the
// nearest value, so a level survives a round trip.
std::uint32_t LevelToServerVolume(std::uint32_t level);
std::uint32_t ServerVolumeToLevel(std::uint32_t volume);

}  // namespace tonvara
