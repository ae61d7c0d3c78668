#pragma once
// Plugs the recording store and the recording player into sample intake, which sees them only
// through its own narrow interfaces. UI thread.

#include "analysis/sample_intake.h"

namespace tonvara {

class RecordingStore;
class RecordingPlayer;

// Intake's view of the store: the recording flag and AppendCaptureBlock.
class StoreRecorder final : public CaptureRecorder {
  public:
    explicit StoreRecorder(RecordingStore& store) : store_(store) {}
    bool RecordingOn() const override;
    void AppendCaptureBlock(std::span<const std::int16_t, kBlockSamples> block) override;

  private:
    RecordingStore& store_;
};

// Intake's view of the recording player: what it sounds and the block it filled last.
class PlayerPlaybackState final : public RecordingPlaybackState {
  public:
    explicit PlayerPlaybackState(const RecordingPlayer& player) : player_(player) {}
    bool IsOpen() const override;
    bool IsPlayingRecording() const override;
    int LastFilledBlock() const override;
    std::span<const std::int16_t, kBlockSamples> PlaybackBlock(int index) const override;

  private:
    const RecordingPlayer& player_;
};

// Connects the program-wide Store() and Player() to intake (Intake() by default).
void ConnectAudioToIntake(SampleIntake& intake = Intake());

}  // namespace tonvara
