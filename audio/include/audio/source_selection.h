#pragma once
// What the analysis hears: the file being played, else the recording being played back, else
// the microphone; and the 8192 samples of that source it reads now. The one place that decides
// between them, asked by sample intake for every window it hands on. While a file plays the
// player may choose to be heard instead ("me"), or beside it ("both"): the analysis then hears
// the microphone, and in "both" the file goes to the recording's analysis alongside. UI thread.

#include <cstdint>
#include <span>
#include <string>

#include "analysis/analysis_sizes.h"
#include "analysis/audio_source.h"
#include "analysis/file_player_feed.h"
#include "audio/listening_choice.h"
#include "audio/recording_playback_state.h"

namespace tonvara {

using HeardSource = AudioSource;

class SourceSelection final : public ListeningChoice {
  public:
    // playerFeed: the file player's sound, which must outlive the selection; playback: the
    // recording player's state, nullptr for none.
    explicit SourceSelection(FilePlayerFeed& playerFeed,
                             const RecordingPlaybackState* playback = nullptr)
        : playerFeed_(playerFeed), playback_(playback) {}

    void SetListenTo(ListenTo listenTo) override { listenTo_ = listenTo; }
    ListenTo Listening() const override { return listenTo_; }
    void SetPlayedFile(std::string name) override { playedFile_ = std::move(name); }

    // What sounds now, as the analysis hears it.
    HeardSource Current() const;
    // Whether the file is analysed alongside ("both", while it plays).
    bool Alongside() const;
    // The file the player plays along with ("me" or "both", while it plays); empty otherwise.
    std::string PlayedAlongWith() const;
    // The file the player window has open (its path), whichever is heard; empty for none.
    const std::string& PlayedFile() const { return playedFile_; }
    // The file heard is paused: its window does not move.
    bool FileHeldStill() const { return playerFeed_.paused.load(); }
    // Whether a window of `source` between two blocks shows anything new: the recording played
    // back changes block by block; the microphone and the file (whose snippet follows the
    // playing position) change all the time.
    static bool ChangesWithinABlock(HeardSource source) { return source != HeardSource::Recording; }

    // The samples of `source` the analysis reads now, converted exactly (each double holds the
    // sample's integer value): the microphone's window as given, the file player's snippet, or
    // the playback block filled last.
    void CopyWindow(HeardSource source, std::span<const std::int16_t, kBlockSamples> microphone,
                    std::span<double, kBlockSamples> out) const;

  private:
    bool FilePlays() const { return playerFeed_.active.load(); }

    FilePlayerFeed& playerFeed_;
    const RecordingPlaybackState* playback_;
    ListenTo listenTo_ = ListenTo::Recording;
    std::string playedFile_;
};

}  // namespace tonvara
