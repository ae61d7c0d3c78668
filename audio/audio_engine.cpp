/*
 * Joins capture, analysis, players and metronome into one graph and runs its lifetime. Microphone
 * fragments enter through the capture callback and go to intake, which holds the handoffs of both
 * analysers and the selection of what is heard. Start opens capture after the analysers run; from
 * then on a periodic check keeps the streams connected and corrects what the analyser was told
 * about capture and the drone.
 */
#include "audio/audio_engine.h"

#include <utility>

namespace tonvara {
namespace {

constexpr std::chrono::milliseconds kReconnectPeriod(1000);

}  // namespace

AudioEngine::AudioEngine(AudioDeviceFactory& devices, MessageSink& messages, NoticeExecutor uiLoop,
                         const PlayerSetup& setup)
    : messages_(messages),
      uiLoop_(std::move(uiLoop)),
      setup_(setup),
      analyzer_(setup.Reference(), uiLoop_),
      alongside_(setup.Reference(), uiLoop_),
      store_(options_),
      player_(devices, messages_, store_, setup, uiLoop_),
      selection_(playerFeed_, &player_),
      intake_(analyzer_.Handoff(), selection_),
      capture_(devices, messages_, uiLoop_,
               [this](std::span<const std::int16_t, kFragmentSamples> fragment, bool followsGap) {
                   // playThread_ is built after capture_, but capture opens only in Start, so the
                   // thread object exists by the first fragment.
                   intake_.IntakeFragment(fragment, followsGap);
                   // The next fragment's window of a playing file is cut at its playing
                   // position meanwhile, as the player's own position queries come too seldom.
                   if (selection_.Current() == HeardSource::File || selection_.Alongside())
                       playThread_.CutSnippet();
               }),
      tones_(devices, messages_, setup.Reference(), uiLoop_),
      takePlayer_(devices, messages_, uiLoop_),
      drone_(devices, messages_, uiLoop_),
      metronome_(devices, messages_, metronomeOptions_),
      playThread_(devices, playerFeed_),
      reconnect_(uiLoop_, kReconnectPeriod, [this] {
          KeepConnected();
          if (connectionChecked_)
              connectionChecked_();
      }) {
    intake_.SetRecorder(&store_);
    // The tones the program sounds reach the microphone too; their passes are not the player's.
    intake_.SetOwnSound([this] { return tones_.IsPlaying() || player_.IsOpen(); });
    intake_.SetAlongside(&alongside_.Handoff());
    analyzer_.SetAnalysisMode(setup_.Mode());
    alongside_.SetAnalysisMode(setup_.Mode());
    setupFollowed_ = setup_.Subscribe([this](SetupField changed) {
        if (changed == SetupField::Mode) {
            analyzer_.SetAnalysisMode(setup_.Mode());
            alongside_.SetAnalysisMode(setup_.Mode());
        }
    });
}

AudioEngine::~AudioEngine() {
    Stop();
}

void AudioEngine::Start(const std::string& noMemoryWarning) {
    if (started_)
        return;
    // Never cleared, so a Start after Stop does nothing.
    started_ = true;
    capture_.Init();
    player_.StopPlayer();  // closed already; returns the tone phase to 0
    store_.ResizeStoreForRecordTime(noMemoryWarning, messages_);
    analyzer_.StartAnalyzer();
    alongside_.StartAnalyzer();
    capture_.SetSourceName(options_.inputDevice);
    capture_.OpenCapture();
    reconnect_.Start();
}

void AudioEngine::SelectInput(std::string sourceName) {
    if (sourceName == options_.inputDevice) {
        return;
    }
    options_.inputDevice = std::move(sourceName);
    if (started_) {
        capture_.ReopenCapture(options_.inputDevice);
    } else {
        // Before Start only the name is kept; Start opens the device.
        capture_.SetSourceName(options_.inputDevice);
    }
}

void AudioEngine::Stop() {
    // The timer goes first, or a check could reopen a stream closed below.
    reconnect_.Stop();
    capture_.CloseCapture();
    playThread_.Quit();
    player_.StopPlayer();
    tones_.StopTone();
    takePlayer_.Stop();
    drone_.StopNow();
    metronome_.Stop();
    analyzer_.StopAnalyzer();
    alongside_.StopAnalyzer();
}

void AudioEngine::SoundDrone(double hz) {
    drone_.SetFrequency(hz);
    drone_.Start();
    // If the drone did not start, the analyser gets 0 rather than a pitch that is not sounding.
    analyzer_.SetDroneHz(drone_.IsPlaying() ? hz : 0.0);
}

void AudioEngine::SilenceDrone() {
    // The analyser keeps the drone's pitch during the fade; the first KeepConnected that finds the
    // drone no longer playing sets it to 0.
    drone_.Stop();
}

bool AudioEngine::KeepConnected() {
    const bool wasWaiting = capture_.AwaitingServer();
    const bool waiting = capture_.KeepConnected();
    // Clears only on the check that takes capture from connected to waiting; on later checks both
    // flags are true and nothing is cleared again.
    if (waiting && !wasWaiting)
        analyzer_.ClearReading();
    player_.KeepConnected();
    playThread_.KeepConnected();
    tones_.KeepConnected();
    takePlayer_.KeepConnected();
    drone_.KeepConnected();
    if (!drone_.IsPlaying())
        analyzer_.SetDroneHz(0.0);
    metronome_.KeepConnected();
    return waiting;
}

}  // namespace tonvara
