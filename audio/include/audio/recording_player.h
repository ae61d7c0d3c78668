#pragma once
// The recording player: one output stream that either plays back the loop-recording store or
// sounds a reference tone for an open string. Only one of these sounds at a time.
//
// UI thread only: commands start and stop it, and the device's completion notices arrive
// through the executor it is built with (the UI loop in the application).

#include <cstdint>
#include <span>

#include "audio/recording_playback_state.h"
#include "audio/recording_store.h"
#include "audio/tone_synth.h"
#include "audio/two_block_player.h"
#include "music/open_strings.h"
#include "platform/audio_device.h"
#include "setup/player_setup.h"

namespace tonvara {

// What the player sounds: the tone of an open string (its nominal note, D4 inner or A4 outer,
// moved by the setup's tuning), or the recording.
enum class PlayerContent { InnerStringTone, OuterStringTone, Recording };

// Intake sees it as its RecordingPlaybackState.
class RecordingPlayer final : public RecordingPlaybackState {
  public:
    // Plays `store` back, or the open-string tones of the setup's tuning at its A4, on an
    // output of `devices`; device notices run through `post`; a refused open is said on
    // `messages`. Devices, messages, store and setup must outlive the player.
    RecordingPlayer(AudioDeviceFactory& devices, MessageSink& messages, RecordingStore& store,
                    const PlayerSetup& setup, NoticeExecutor post);
    RecordingPlayer(const RecordingPlayer&) = delete;
    RecordingPlayer& operator=(const RecordingPlayer&) = delete;

    // Set while closed, just before StartPlayer.
    void SetContent(PlayerContent content) { content_ = content; }
    PlayerContent Content() const { return content_; }
    // The panel sets 0 before starting a tone so it rises from silence.
    void SetEnvelope(double level) { oscillator_.envelope = level; }
    double Envelope() const { return oscillator_.envelope; }

    // Opens the default output and queues the first two blocks; nothing if already open. A
    // refused open shows the device error and leaves the player closed; an empty recording
    // closes it again before anything is queued.
    void StartPlayer();
    // Stops at once and closes; the phase returns to 0 in any case.
    void StopPlayer();
    // Once a second: a stream the server lost is opened again as soon as the server is back.
    void KeepConnected() { player_.KeepConnected(); }

    bool IsOpen() const override { return player_.IsPlaying(); }
    // True while playing the store back.
    bool IsPlayingRecording() const override {
        return IsOpen() && content_ == PlayerContent::Recording;
    }
    // Which block (0 or 1) was filled from the store most recently.
    int LastFilledBlock() const override { return lastBlock_; }
    std::span<const std::int16_t, kBlockSamples> PlaybackBlock(int i) const override {
        return player_.Block(i);
    }

  private:
    // What sounds next in block i: false at the end of the recording.
    bool FillBlock(int i, TwoBlockPlayer::Samples block);

    RecordingStore& store_;
    const PlayerSetup& setup_;
    TwoBlockPlayer player_;
    ToneOscillator oscillator_;
    PlayerContent content_ = PlayerContent::OuterStringTone;
    int lastBlock_ = 0;
};

}  // namespace tonvara
