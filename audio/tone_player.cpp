#include "audio/tone_player.h"

#include <utility>

#include "audio/wave_out_error.h"

namespace tonvara {

TonePlayer::TonePlayer(AudioDeviceFactory& devices, const CDoreme& reference, NoticeExecutor post)
    : reference_(reference), post_(std::move(post)), output_(devices) {}

void TonePlayer::PlayTone() {
    if (playing_)
        return;
    oscillator_ = {};
    playing_ = true;
    NoticeExecutor post = post_ ? post_ : [](std::function<void()>) {};
    const AudioStatus status = output_.Open(std::move(post), [this] { OnToneOutputDone(); });
    if (!status.ok()) {
        ShowWaveOutError(status);
        playing_ = false;
        return;
    }
    FillToneBlock(0);
    FillToneBlock(1);
    output_.Write(0);
    output_.Write(1);
}

void TonePlayer::StopTone() {
    if (playing_) {
        output_.Close();
        playing_ = false;
    }
    oscillator_.phase = 0.0;
}

void TonePlayer::OnToneOutputDone() {
    if (!playing_)
        return;
    const int i = output_.FirstDone();
    if (i < 0)
        return;
    FillToneBlock(i);
    output_.Write(i);
}

void TonePlayer::FillToneBlock(int i) {
    if (!playing_)
        return;
    // Unlike the open-string tones, no open-string offset: the note sounds as asked.
    SynthesizeTone(oscillator_, reference_.Table().NoteFrequency(ClampNoteIndex(toneNote_)),
                   output_.Block(i));
}

}  // namespace tonvara
