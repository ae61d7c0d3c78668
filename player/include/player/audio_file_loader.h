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

// Paths of six characters or more go by their last four, in any case: ".mp3" to the MP3
// reader, ".wav" to the WAV reader, anything else nowhere, silently. Shorter paths (such as
// "x.mp3") are tried as MP3, then as WAV. Clips up to the player's limit (kMaxClipBytes).
AudioFileLoad LoadAudioFile(const std::string& path);

// The whole file in the analysis format (player/analysis_snippet.h): MP3 by the player's
// rule, every other name as WAV, up to one hour. On failure returns nothing and sets error to
// one line; sets note to one line when damaged data was skipped.
std::optional<std::vector<std::int16_t>> ReadAudioFileAsAnalysisSamples(const std::string& path,
                                                                        std::string& error,
                                                                        std::string& note);

}  // namespace tonvara
