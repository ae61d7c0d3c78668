/*
 * Hands intake two thin adapters whose methods forward straight to the store or the player. They
 * hold a reference and no other state, so intake gets whatever those objects report at that
 * moment.
 */
#include "audio/intake_links.h"

#include "audio/recording_player.h"
#include "audio/recording_store.h"

namespace tonvara {

bool StoreRecorder::RecordingOn() const {
    return store_.RecordingOn();
}

void StoreRecorder::AppendCaptureBlock(std::span<const std::int16_t, kBlockSamples> block) {
    store_.AppendCaptureBlock(block);
}

bool PlayerPlaybackState::IsOpen() const {
    return player_.IsOpen();
}

bool PlayerPlaybackState::IsPlayingRecording() const {
    return player_.IsPlayingRecording();
}

int PlayerPlaybackState::LastFilledBlock() const {
    return player_.LastBlock();
}

std::span<const std::int16_t, kBlockSamples> PlayerPlaybackState::PlaybackBlock(int index) const {
    return player_.Block(index);
}

void ConnectAudioToIntake(SampleIntake& intake) {
    // Function-local statics live until the program exits, so the pointers given to intake stay
    // valid after this returns. A second call passes on the same two adapters.
    static StoreRecorder recorder(Store());
    static PlayerPlaybackState playback(Player());
    intake.SetRecorder(&recorder);
    intake.SetRecordingPlayback(&playback);
}

}  // namespace tonvara
