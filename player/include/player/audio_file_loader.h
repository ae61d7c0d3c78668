#pragma once
// Which reader a file goes to, by its name: the player's rule, shared with the headless modes.
// Plain C++; any thread.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "player/pcm_clip.h"

namespace tonvara {

// What the playback thread has loaded; the values are those the player has always reported.
enum class LoadedKind : int { kNone = 0, kMp3 = 1, kWav = 2 };

struct AudioFileLoad {
    LoadedKind kind = LoadedKind::kNone;
    PcmClip clip;                     // set unless kind is kNone
    std::vector<std::string> errors;  // each failed reader's message, in the order tried
    std::string note;                 // what the reader passed over in the clip; usually empty
    DamageReport damage;              // the same in figures
};

// Which readers a file goes to by its name.
struct AudioFileReaders {
    bool mp3 = false;
    bool wav = false;
};

// Paths of six characters or more go by their last four, in any case: ".mp3" to the MP3
// reader, ".wav" to the WAV reader. Shorter paths (such as "x.mp3") go to both, MP3 first.
AudioFileReaders ReadersFor(const std::string& path);

// The file by the readers ReadersFor names, a name that names none going nowhere, silently.
// Clips up to the player's limit (kMaxClipBytes).
AudioFileLoad LoadAudioFile(const std::string& path);

}  // namespace tonvara
