#pragma once
// The note tone player: sounds any note of the table while the scale graph holds a note down,
// and the target notes of scale training. A stream of its own, independent of the recording
// player, with the same tone.
//
// UI thread only; notices arrive through the executor given to InitTonePlayer.

#include "audio/tone_synth.h"
#include "audio/two_block_output.h"
#include "platform/audio_device.h"

namespace tonvara {

class TonePlayer {
  public:
    TonePlayer() = default;
    TonePlayer(const TonePlayer&) = delete;
    TonePlayer& operator=(const TonePlayer&) = delete;

    // Called once by the window that drives the tones: its loop receives the device notices.
    // Without it notices are dropped and a tone stops after two blocks.
    void InitTonePlayer(NoticeExecutor post);

    // The note to sound (note index, any value; brought into the table's rows when sounded).
    // May change while playing: the next refilled block takes it, phase and envelope continue.
    void SetToneNote(int noteIndex) { toneNote_ = noteIndex; }
    int ToneNote() const { return toneNote_; }

    // Starts the tone from silence; nothing if already playing. A refused open shows the device
    // error; the next call tries again.
    void PlayTone();
    // Stops at once; the phase returns to 0 in any case.
    void StopTone();
    // One completion notice: refills and requeues the first finished block. Ignored when stopped.
    void OnToneOutputDone();

    bool IsPlaying() const { return playing_; }
    double Envelope() const { return oscillator_.envelope; }

  private:
    void FillToneBlock(int i);

    NoticeExecutor post_;
    TwoBlockOutput output_;
    ToneOscillator oscillator_;
    int toneNote_ = 48;
    bool playing_ = false;
};

// The program-wide tone player.
TonePlayer& Tones();

}  // namespace tonvara
