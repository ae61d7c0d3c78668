#pragma once
// The sound server's capture sources as a mixer sees them: which real inputs exist and how
// loud each records. Volumes are on a 0 ... 65535 scale where 65535 is the server's 100 %;
// values above amplify, up to the server's maximum. Made by the installed device factory, so
// tests use the virtual twin. Owner's thread; each call may wait for the server (a few
// milliseconds, at most a few seconds if the server hangs).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tonvara {

inline constexpr std::uint32_t kFullRecordingLevel = 65535;

struct CaptureSource {
    std::string name;         // the server's name, by which an input opens it
    std::string description;  // what the player reads
    std::uint32_t id = 0;     // the server's index, by which the volume is reached
};

class CaptureMixer {
  public:
    virtual ~CaptureMixer() = default;
    // The sources that are real inputs (the monitors of outputs only echo what plays), in the
    // server's order. Empty without a server.
    virtual std::vector<CaptureSource> Sources() = 0;
    // Source id's volume; none if the server or the source cannot be reached.
    virtual std::optional<std::uint32_t> Volume(std::uint32_t id) = 0;
    // Sets source id's volume on every channel. False if the server or the source cannot be
    // reached; a write the server refuses is not reported.
    virtual bool SetVolume(std::uint32_t id, std::uint32_t level) = 0;
};

}  // namespace tonvara
