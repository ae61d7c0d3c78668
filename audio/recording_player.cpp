#include "audio/recording_player.h"

#include <algorithm>
#include <utility>

#include "analysis/note_table.h"
#include "audio/wave_out_error.h"

namespace tonvara {

RecordingPlayer::RecordingPlayer(AudioDeviceFactory& devices, RecordingStore& store,
                                 const AudioOptions& options, const CDoreme& reference,
                                 NoticeExecutor post)
    : store_(store),
      options_(options),
      reference_(reference),
      post_(std::move(post)),
      output_(devices) {}

void RecordingPlayer::StartPlayer() {
    if (open_)
        return;
    open_ = true;
    NoticeExecutor post = post_ ? post_ : [](std::function<void()>) {};
    const AudioStatus status = output_.Open(std::move(post), [this] { OnOutputDone(); });
    if (!status.ok()) {
        ShowWaveOutError(status);
        open_ = false;
        return;
    }
    FillBlock(0);
    FillBlock(1);
    // An empty or one-block recording has already stopped the player here.
    if (!open_)
        return;
    output_.Write(0);
    output_.Write(1);
}

void RecordingPlayer::StopPlayer() {
    if (open_) {
        output_.Close();
        open_ = false;
    }
    oscillator_.phase = 0.0;
}

void RecordingPlayer::OnOutputDone() {
    if (!open_)
        return;
    const int i = output_.FirstDone();
    if (i < 0)
        return;
    FillBlock(i);
    // The end of the recording closes the player inside FillBlock; the block it left is not
    // queued to a closed stream.
    if (open_)
        output_.Write(i);
}

void RecordingPlayer::FillBlock(int i) {
    if (!open_)
        return;
    const auto block = output_.Block(i);
    switch (content_) {
        case kRecordingContent:
            lastBlock_ = i;
            // Stopping resets the device, which also discards the other block, still queued:
            // the last stored block is never heard.
            if (!store_.ReadNextBlock(block))
                StopPlayer();
            break;
        case kInnerStringTone:
        case kOuterStringTone: {
            const int note = ClampNoteIndex(content_ + options_.openStringOffset);
            SynthesizeTone(oscillator_, reference_.Table().NoteFrequency(note), block);
            break;
        }
        default:
            std::fill(block.begin(), block.end(), std::int16_t{0});
            break;
    }
}

}  // namespace tonvara
