#pragma once
// Which audio an analysis pass read: the microphone, the file the player plays, or the loop
// recording played back. Plain C++.

#include <cstdint>

namespace tonvara {

enum class AudioSource : std::uint8_t {
    Microphone,
    File,       // the file player's sound, while it plays (also while paused)
    Recording,  // the loop recording, while the recording player plays it back
};

}  // namespace tonvara
