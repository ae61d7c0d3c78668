#pragma once
// Sample intake: for every block the microphone returns, picks what the analysis looks at next (the
// file being played, else the recording being played back, else the microphone), converts it to
// doubles, feeds the raw microphone block to the recording store and wakes the analysis worker.
// The microphone comes in fragments of half a block; while the precision analysis reads it (or
// the file being played), the newest 8192 samples go to the analysis after every fragment, so a
// new note is read twice as soon and twice as often. The recording being played back changes
// block by block and is read once per block.
// Runs on the UI thread; blocks only for one copy under a mutex.

#include <array>
#include <cstdint>
#include <functional>
#include <span>

#include "analysis/analysis_handoff.h"
#include "analysis/analysis_mode.h"
#include "analysis/analysis_sizes.h"
#include "analysis/capture_window.h"
#include "analysis/file_player_feed.h"

namespace tonvara {

// The loop-recording store as intake sees it. Called on the UI thread.
class CaptureRecorder {
  public:
    virtual bool RecordingOn() const = 0;
    // Stores one raw capture block of 8192 samples (16384 bytes) and applies the loop rule.
    virtual void AppendCaptureBlock(std::span<const std::int16_t, kBlockSamples> block) = 0;

  protected:
    ~CaptureRecorder() = default;
};

// The recording player's state as intake sees it. Called on the UI thread.
class RecordingPlaybackState {
  public:
    virtual bool IsOpen() const = 0;
    // True while it sounds the recording (content code 801), false while it sounds a tone.
    virtual bool IsPlayingRecording() const = 0;
    // Index (0 or 1) of the playback block it filled most recently while playing the recording.
    virtual int LastFilledBlock() const = 0;
    // Playback block 0 or 1: 8192 samples at 44100 Hz mono.
    virtual std::span<const std::int16_t, kBlockSamples> PlaybackBlock(int index) const = 0;

  protected:
    ~RecordingPlaybackState() = default;
};

class SampleIntake {
  public:
    // `mode` tells which analysis reads the passes (classic without it); any thread may change
    // what it answers.
    SampleIntake(AnalysisHandoff& handoff, FilePlayerFeed& playerFeed,
                 std::function<AnalysisMode()> mode = {});

    // Seams plugged in by the audio side; nullptr (the default) means no store / no player.
    void SetRecorder(CaptureRecorder* recorder) { recorder_ = recorder; }
    void SetRecordingPlayback(const RecordingPlaybackState* playback) { playback_ = playback; }

    // UI thread: the microphone has just handed back this fragment, which stays untouched
    // until this returns; `followsGap` if sound was lost just before it.
    void IntakeFragment(std::span<const std::int16_t, kFragmentSamples> microphone,
                        bool followsGap = false);
    // A whole block from the microphone: its two fragments in order.
    void IntakeBlock(std::span<const std::int16_t, kBlockSamples> microphone);

  private:
    AnalysisHandoff& handoff_;
    FilePlayerFeed& playerFeed_;
    CaptureRecorder* recorder_ = nullptr;
    const RecordingPlaybackState* playback_ = nullptr;
    std::function<AnalysisMode()> mode_;
    CaptureWindow microphone_;
    std::array<double, kBlockSamples> staging_{};
};

}  // namespace tonvara
