#pragma once
// The recording level of the capture devices: the sources that are real inputs (not the monitors
// of outputs) and each one's volume on a 0 ... 65535 scale, where 65535 is full scale (the
// server's 100 %); values above it amplify. Made by the device factory: the sound server's
// mixer, or the virtual one tests drive. The levels are the user's: the program changes one only
// when the user sets it in its level dialog, or applies again a level set there before. UI
// thread; a call may wait for the server.

#include <cstdint>
#include <string>
#include <vector>

namespace tonvara {

inline constexpr std::uint32_t kFullRecordingLevel = 65535;

class CaptureMixer {
  public:
    virtual ~CaptureMixer() = default;

    // Appends every capture device to the lists (never cleared): its description, its server
    // name and its id. Always true; no server means nothing is appended.
    virtual bool EnumerateCaptureMixers() = 0;
    // Reads the current device's volume into Level() and Maximum(). False if the server or the
    // device cannot be reached; Level() and Maximum() are then 0 and 65535.
    virtual bool ReadRecordingLevel() = 0;
    // Sets `device`'s volume to `value` on every channel. False if the server or the device
    // cannot be reached. Level() and Maximum() return to 0 and 65535.
    virtual bool SetRecordingLevel(std::uint32_t value, std::uint32_t device) = 0;

    // The server name of the source the server records from by default; empty when there is
    // no server or it names none.
    virtual std::string DefaultSourceName() = 0;

    // Enumerates, then sets the device whose server name is sourceName to `value`. False when
    // no such device is found or it cannot be reached.
    bool SetLevelOfSource(const std::string& sourceName, std::uint32_t value);

    const std::vector<std::string>& DeviceNames() const { return names_; }
    const std::vector<std::uint32_t>& DeviceIds() const { return ids_; }
    // The names by which an input opens each device (platform/audio_device.h).
    const std::vector<std::string>& SourceNames() const { return sourceNames_; }
    void SetCurrentDevice(std::uint32_t device) { current_ = device; }
    std::uint32_t Level() const { return level_; }
    std::uint32_t Maximum() const { return maximum_; }

  protected:
    // Kept by the implementations as the operations above describe.
    std::uint32_t current_ = 0;
    std::vector<std::string> names_;
    std::vector<std::uint32_t> ids_;
    std::vector<std::string> sourceNames_;
    std::uint32_t level_ = 0;
    std::uint32_t maximum_ = kFullRecordingLevel;
};

}  // namespace tonvara
