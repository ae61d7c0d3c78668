#include "audio/recording_player.h"

#include <algorithm>
#include <utility>

#include "music/note_table.h"

namespace tonvara {

RecordingPlayer::RecordingPlayer(AudioDeviceFactory& devices, MessageSink& messages,
                                 RecordingStore& store, const PlayerSetup& setup,
                                 NoticeExecutor post)
    : store_(store),
      setup_(setup),
      player_(devices, messages, std::move(post),
              [this](int i, TwoBlockPlayer::Samples block) { return FillBlock(i, block); }) {}

void RecordingPlayer::StartPlayer() {
    player_.Play();
}

void RecordingPlayer::StopPlayer() {
    player_.Stop();
    // Only the phase restarts; the envelope keeps the level it had reached.
    oscillator_.phase = 0.0;
}

bool RecordingPlayer::FillBlock(int i, TwoBlockPlayer::Samples block) {
    if (content_ == PlayerContent::Recording) {
        lastBlock_ = i;
        // The end of the recording stops the player, whose reset also discards the other
        // block, still queued: the last stored block is never heard.
        return store_.ReadNextBlock(block);
    }
    const int nominal =
        content_ == PlayerContent::InnerStringTone ? kInnerStringNote : kOuterStringNote;
    const int note = ClampNoteIndex(nominal + setup_.Tuning());
    SynthesizeTone(oscillator_, setup_.Reference().Table().NoteFrequency(note), block);
    return true;
}

}  // namespace tonvara
