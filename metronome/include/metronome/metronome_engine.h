#pragma once
// The metronome's sound. From the tempo and meter it builds, ahead of time, a loop of whole bars
// in which every beat opens with the click at the beat's accent, and streams the loop to the
// default output through two alternating buffers of 16384 samples, refilling one per completion
// notice and wrapping seamlessly at the loop's end. A change of tempo or meter is rebuilt into
// the loop in place while it plays; the buffers already queued play out unchanged, so a change
// is heard within about 0.74 seconds. In place of the loop it can play a click track
// (metronome/click_track.h), a piece's beats click by click.
//
// The audio engine keeps one for the program's whole run; the metronome window drives it.
// UI thread only; device notices arrive through the executor given to Init.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>

#include "metronome/click_track.h"
#include "metronome/loop_shape.h"
#include "metronome/metronome_options.h"
#include "platform/audio_device.h"
#include "platform/message_sink.h"

namespace tonvara {

inline constexpr int kMetronomeBufferSamples = 16384;

class MetronomeEngine {
  public:
    // The engine plays options.tempo and options.meter at options.volumePercent; Rebuild brings
    // the three into range and stores them back. Start opens its output on devices, which must
    // outlive the engine, as must messages, where a refused open is said.
    MetronomeEngine(AudioDeviceFactory& devices, MessageSink& messages, MetronomeOptions& options);
    ~MetronomeEngine();
    MetronomeEngine(const MetronomeEngine&) = delete;
    MetronomeEngine& operator=(const MetronomeEngine&) = delete;

    // Called each time the metronome window opens: notices go through post from now on, the
    // loop store is allocated the first time, and the loop is rebuilt. Tempo, meter, the read
    // position and a running output are left as they are.
    void Init(NoticeExecutor post);
    // Builds the loop from the current tempo and meter. Does nothing before the first Init.
    void Rebuild();
    // Opens the output and starts playing the loop from its first sample. Does nothing while
    // playing or before the first Init; a refused open shows the device error and leaves the
    // engine stopped, so the next Start tries again.
    void Start();
    // Plays `track` from its first sample in place of the loop, at the options' volume, until
    // Stop; the tempo, the meter and the loop stay as they are for the loop's next Start. A
    // playing metronome starts over on the track. Does nothing before the first Init; a
    // refused open is shown and leaves the engine stopped, as with Start.
    void StartTrack(ClickTrack track);
    // The track's sample the listener hears now, by the sound server's clock (what the output
    // has played of it); -1 while no track plays or before the first of it has been heard.
    std::int64_t TrackPositionHeard() const;
    bool PlaysTrack() const { return playing_ && track_.has_value(); }
    // Stops at once and closes the output, forgetting a track; nothing when stopped.
    void Stop();
    // Called once a second by the owner. A stream whose server went away is closed, and each
    // call tries to open it again, without a report, until the server takes it; the loop goes
    // on from where it was. The engine counts as playing meanwhile.
    void KeepConnected();
    // One completion notice: refills and requeues the first finished buffer. Ignored when
    // stopped, which also swallows the notices of a stop.
    void OnBufferDone();

    bool IsPlaying() const { return playing_; }
    MetronomeOptions& Options() { return options_; }
    // The loop as last built (empty before the first Init), and where the next buffer starts.
    std::span<const std::int16_t> Loop() const;
    int ReadPosition() const { return readPosition_; }

  private:
    // Opens a new output in place of the last one; a refusal is shown if `reportRefusal`.
    bool OpenDevice(bool reportRefusal);
    // Fills both buffers from the read position and queues them.
    void StartStreaming();
    void FillBuffer(int k);

    AudioDeviceFactory& devices_;
    MessageSink& messages_;
    MetronomeOptions& options_;
    NoticeExecutor post_;
    std::unique_ptr<std::int16_t[]> loop_;  // kLoopCapacity samples once allocated
    int loopLength_ = kMetronomeBufferSamples;
    int readPosition_ = 0;
    std::optional<ClickTrack> track_;
    std::int64_t trackPosition_ = 0;     // where the next buffer of the track starts
    std::int64_t trackDeviceStart_ = 0;  // the track's sample the open output began with
    bool playing_ = false;
    std::array<std::array<std::int16_t, kMetronomeBufferSamples>, 2> buffers_{};
    std::array<AudioBuffer, 2> deviceBuffers_;
    // Kept after a stop until the next start, like the buffers the stop handed back.
    std::unique_ptr<AudioOutput> device_;
    // Notices may still be queued when the engine goes away; they check this first.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace tonvara
