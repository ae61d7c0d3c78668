#pragma once
// The note tone player: sounds any note of the table while the scale graph holds a note down,
// and the target notes of scale training. A stream of its own, independent of the recording
// player, with the same tone.
//
// UI thread only; notices arrive through the executor it is built with.

#include "audio/tone_synth.h"
#include "audio/two_block_player.h"
#include "music/note_table.h"
#include "music/pitch_reference.h"
#include "platform/audio_device.h"

namespace tonvara {

class TonePlayer {
  public:
    // Sounds notes at the frequencies of `reference` on an output of `devices`, both of which
    // must outlive the player, as must `messages`, where a refused open is said; device notices
    // run through `post`.
    TonePlayer(AudioDeviceFactory& devices, MessageSink& messages, const PitchReference& reference,
               NoticeExecutor post);
    TonePlayer(const TonePlayer&) = delete;
    TonePlayer& operator=(const TonePlayer&) = delete;

    // The note to sound at its equal-tempered pitch (note index, any value; brought into the
    // table's rows when sounded). May change while playing: the next refilled block takes it,
    // phase and envelope continue.
    void SetToneNote(int noteIndex) {
        toneNote_ = noteIndex;
        toneHz_ = 0.0;
    }
    int ToneNote() const { return toneNote_; }
    // A pitch to sound exactly, in place of the note's equal-tempered one: where an intonation
    // puts a degree (music/degree_reference.h), say. Until the next SetToneNote.
    void SetToneHz(double hz) { toneHz_ = hz; }
    // What it sounds now, in Hz.
    double ToneHz() const;

    // Starts the tone from silence; nothing if already playing. A refused open shows the device
    // error once (a server that stays away is said once); the next call tries again. True if the
    // tone sounds.
    bool PlayTone();
    // Stops at once; the phase returns to 0 in any case.
    void StopTone();
    // Once a second: a stream the server lost is opened again as soon as the server is back.
    void KeepConnected() { player_.KeepConnected(); }

    bool IsPlaying() const { return player_.IsPlaying(); }
    double Envelope() const { return oscillator_.envelope; }

  private:
    const PitchReference& reference_;
    TwoBlockPlayer player_;
    ToneOscillator oscillator_;
    int toneNote_ = 48;
    double toneHz_ = 0.0;  // 0: the note's equal-tempered pitch
};

}  // namespace tonvara
