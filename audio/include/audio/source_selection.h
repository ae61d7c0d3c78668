#pragma once
// What the analysis hears: the file being played, else the recording being played back, else
// the microphone; and the 8192 samples of that source it reads now. The one place that decides
// between them, asked by sample intake for every window it hands on. UI thread.

#include <cstdint>
#include <span>

#include "analysis/analysis_sizes.h"
#include "analysis/file_player_feed.h"
#include "audio/recording_playback_state.h"

namespace tonvara {

enum class HeardSource {
    Microphone,
    File,       // the file player's sound, while it plays (also while paused)
    Recording,  // the loop recording, while the recording player plays it back
};

class SourceSelection {
  public:
    // playerFeed: the file player's sound, which must outlive the selection; playback: the
    // recording player's state, nullptr for none.
    explicit SourceSelection(FilePlayerFeed& playerFeed,
                             const RecordingPlaybackState* playback = nullptr)
        : playerFeed_(playerFeed), playback_(playback) {}

    // What sounds now.
    HeardSource Current() const;
    // The file heard is paused: its window does not move.
    bool FileHeldStill() const { return playerFeed_.FilePlayerPaused.load(); }
    // Whether a window of `source` between two blocks shows anything new: the recording played
    // back changes block by block; the microphone and the file (whose snippet follows the
    // playing position) change all the time.
    static bool ChangesWithinABlock(HeardSource source) { return source != HeardSource::Recording; }

    // The samples of `source` (as Current() named it) the analysis reads now, converted exactly
    // (each double holds the sample's integer value): the microphone's window as given, the file
    // player's snippet, or the playback block filled last.
    void CopyWindow(HeardSource source, std::span<const std::int16_t, kBlockSamples> microphone,
                    std::span<double, kBlockSamples> out) const;

  private:
    FilePlayerFeed& playerFeed_;
    const RecordingPlaybackState* playback_;
};

}  // namespace tonvara
