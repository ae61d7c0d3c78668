#pragma once
// Plays a take held in memory from any point on the default output: what the take review sounds
// when a note is chosen. The take is shared, never copied, and outlives nothing it is handed to.
// UI thread only; device notices arrive through the executor it is built with.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "audio/two_block_player.h"

namespace tonvara {

class TakePlayer {
  public:
    using Samples = std::shared_ptr<const std::vector<std::int16_t>>;

    // Devices and messages (where a refused output is said) outlive the player.
    TakePlayer(AudioDeviceFactory& devices, MessageSink& messages, NoticeExecutor post);
    TakePlayer(const TakePlayer&) = delete;
    TakePlayer& operator=(const TakePlayer&) = delete;

    // Plays `take` (16-bit mono at 44100 Hz) from sample `from` to its end, in place of whatever
    // it played.
    void Play(Samples take, std::size_t from);
    void Stop();
    bool IsPlaying() const { return player_.IsPlaying(); }
    // The sample of the take now sounding, as near as the queued blocks tell; where it stopped
    // once it has.
    std::size_t Position() const;
    // Once a second: a stream the server lost is opened again as soon as it is back.
    void KeepConnected() { player_.KeepConnected(); }

  private:
    bool Fill(TwoBlockPlayer::Samples block);

    TwoBlockPlayer player_;
    Samples take_;
    std::size_t next_ = 0;   // the first sample not yet queued
    std::size_t start_ = 0;  // where playing began
    int queued_ = 0;         // blocks queued since then
};

}  // namespace tonvara
