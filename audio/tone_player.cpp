/*
 * Synthesizes a tone block by block in the two-block player's refill, carrying phase and envelope
 * in oscillator_ from one block to the next.
 */
#include "audio/tone_player.h"

#include <utility>

namespace tonvara {

TonePlayer::TonePlayer(AudioDeviceFactory& devices, MessageSink& messages,
                       const PitchReference& reference, NoticeExecutor post)
    : reference_(reference),
      player_(devices, messages, std::move(post), [this](int, TwoBlockPlayer::Samples block) {
          // Unlike the open-string tones, no open-string offset: the note sounds as asked.
          SynthesizeTone(oscillator_, ToneHz(), block);
          // Never false, so the tone lasts until it is stopped.
          return true;
      }) {}

double TonePlayer::ToneHz() const {
    return toneHz_ > 0.0 ? toneHz_ : reference_.Table().NoteFrequency(ClampNoteIndex(toneNote_));
}

bool TonePlayer::PlayTone() {
    if (player_.IsPlaying())
        return true;
    // Cleared before Play, which fills both blocks from this state.
    oscillator_ = {};
    player_.Play();
    return player_.IsPlaying();
}

void TonePlayer::StopTone() {
    player_.Stop();
    oscillator_.phase = 0.0;
}

}  // namespace tonvara
