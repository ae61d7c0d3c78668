#pragma once
// The program's audio engine: the audio options, the analysis worker, sample intake and its
// choice of what the analysis hears, the file player's feed, microphone capture, the
// loop-recording store, the recording player, the note tone player, the take review's player,
// the drone, the metronome with its options and the file player's playback thread, built
// together and wired once on the player's setup, whose note table they sound and measure with
// and whose analysis mode the worker follows.
//
// The program's entry point builds the one engine and hands each window the parts it uses (and
// the engine's EngineControl and DroneControl faces where it needs them); tests build their own
// on virtual devices. Everything is built in the order of the members below:
//
//   options  ->  analyser, the recording's analyser  ->  feed, store, recording player
//   ->  source selection
//   ->  intake  ->  capture (its blocks go to intake)  ->  tone player, take player, drone
//   ->  metronome  ->  playback thread (it feeds intake through the feed)
//
// Stop() tears the running parts down in one stated order (capture, playback thread, players,
// metronome, analysis worker); the destructor runs it if nobody has, then frees the members in
// reverse, the playback thread first (waiting for its end).
//
// UI thread only, except where a member says otherwise.

#include <functional>
#include <string>

#include "analysis/file_player_feed.h"
#include "analysis/spectrum_analyzer.h"
#include "audio/audio_options.h"
#include "audio/capture_clock.h"
#include "audio/drone_control.h"
#include "audio/drone_player.h"
#include "audio/engine_control.h"
#include "audio/microphone_capture.h"
#include "audio/recording_player.h"
#include "audio/recording_store.h"
#include "audio/sample_intake.h"
#include "audio/source_selection.h"
#include "audio/take_player.h"
#include "audio/tone_player.h"
#include "metronome/metronome_engine.h"
#include "metronome/metronome_options.h"
#include "platform/audio_device.h"
#include "platform/message_sink.h"
#include "platform/periodic_notice.h"
#include "player/file_play_thread.h"
#include "setup/player_setup.h"

namespace tonvara {

class AudioEngine final : public EngineControl, public DroneControl, public CaptureClock {
  public:
    // devices: where capture and the players open their devices (the sound server's, or
    // virtual ones in tests); messages: where a refused device or a recording store without
    // memory is said; both must outlive the engine. uiLoop: where every device notice of the
    // engine and every listener of its analysis passes runs (the UI thread's loop); setup: the
    // player's, which must outlive the engine.
    AudioEngine(AudioDeviceFactory& devices, MessageSink& messages, NoticeExecutor uiLoop,
                const PlayerSetup& setup);
    ~AudioEngine();
    AudioEngine(const AudioEngine&) = delete;
    AudioEngine& operator=(const AudioEngine&) = delete;

    // Brings the engine up, once, when the control panel is first shown: zeroes the capture
    // blocks, returns the open-string tone's phase to 0, sizes the recording store from the
    // record-time option (`noMemoryWarning`, in the UI language, is shown if that fails),
    // starts the analysis worker, opens capture on the options' input and starts keeping the
    // streams connected (KeepConnected, once a second on the UI loop). A refused capture device
    // is shown and left closed until another input is selected. Later calls do nothing.
    void Start(const std::string& noMemoryWarning) override;

    // The capture input becomes the source of that name (empty: the server's default), kept in
    // the options. Once started, capture reopens on it if it changed; the recording store and
    // everything after intake carry on.
    void SelectInput(std::string sourceName) override;
    void CloseCapture() override { capture_.CloseCapture(); }

    // Tears down in this order, each step only if needed: the streams are no longer kept
    // connected, capture closes (no block reaches
    // intake any more), the playback thread is told to end (its stream stops and the feed goes
    // idle; the thread is waited for when the engine is freed), the recording player, the tone
    // player, the drone and the metronome stop, and the analysis workers stop (up to 5 s each).
    // Device notices and pass deliveries still queued on the UI loop find everything stopped. Safe
    // to call more than once.
    void Stop();

    // Run once a second by the engine's own timer from Start() to Stop(). Capture and playback
    // streams whose sound server went away are opened again as soon as it is back, without a
    // report for each try. True while capture waits for its server: the analyser's reading is
    // cleared as capture goes, so nothing stale is shown meanwhile.
    bool KeepConnected();
    // Told after each of the timer's checks (the control panel relights its tone buttons);
    // empty for nobody.
    void SetConnectionListener(std::function<void()> listener) override {
        connectionChecked_ = std::move(listener);
    }
    bool KeepsConnected() const { return reconnect_.IsRunning(); }

    // The drone sounds at hz (fading in, or moving there if it sounds already), and the
    // analysis knows to read a played note apart from it.
    void SoundDrone(double hz) override;
    // The drone fades out; the analysis forgets it once it has gone.
    void SilenceDrone() override;
    void SetDroneVolume(double volume) override { drone_.SetVolume(volume); }

    AudioOptions& Options() { return options_; }
    // The analysis of what the tuner hears: the file played, the recording played back or the
    // microphone (SourceSelection).
    SpectrumAnalyzer& Analyzer() { return analyzer_; }
    // The analysis of the file played while the player is heard beside it ("both"); idle
    // otherwise. Its passes carry AudioSource::File.
    SpectrumAnalyzer& AlongsideAnalyzer() { return alongside_; }
    // What the tuner listens to while a file plays, as the player window chooses it.
    ListeningChoice& Listening() { return selection_; }
    const SourceSelection& Selection() const { return selection_; }
    FilePlayerFeed& PlayerFeed() { return playerFeed_; }
    RecordingStore& Store() { return store_; }
    RecordingPlayer& Player() { return player_; }
    SampleIntake& Intake() { return intake_; }
    MicrophoneCapture& Capture() { return capture_; }
    // CaptureClock: what intake took in and what capture has on its way.
    std::uint64_t CapturePositionNow() const override {
        return intake_.MicrophoneSamples() + capture_.SamplesOnTheirWay();
    }
    TonePlayer& Tones() { return tones_; }
    // What the take review plays a take with.
    TakePlayer& TakePlayback() { return takePlayer_; }
    DronePlayer& Drone() { return drone_; }
    MetronomeEngine& Metronome() { return metronome_; }
    // Where the engine's device notices run; for the metronome window's Init.
    const NoticeExecutor& UiLoop() const { return uiLoop_; }
    FilePlayThread& PlayThread() { return playThread_; }

  private:
    MessageSink& messages_;
    NoticeExecutor uiLoop_;
    const PlayerSetup& setup_;
    AudioOptions options_;
    SpectrumAnalyzer analyzer_;
    SpectrumAnalyzer alongside_;
    FilePlayerFeed playerFeed_;
    RecordingStore store_;
    RecordingPlayer player_;
    SourceSelection selection_;
    SampleIntake intake_;
    MicrophoneCapture capture_;
    TonePlayer tones_;
    TakePlayer takePlayer_;
    DronePlayer drone_;
    MetronomeOptions metronomeOptions_;
    MetronomeEngine metronome_;
    FilePlayThread playThread_;
    SetupSubscription setupFollowed_;
    std::function<void()> connectionChecked_;
    bool started_ = false;
    PeriodicNotice reconnect_;  // last: stopped and gone before anything it checks
};

}  // namespace tonvara
