#pragma once
// The main window's status bar beside the version: what the tuner hears (the microphone, by its
// name when one was chosen; the file played; the loop recording played back; the microphone
// along with a file), the analysis it reads with, "1 =" and the intonation, and while the loop
// recording runs a red "● Recording". The setup's part follows the setup; what is heard and the
// recording follow the passes, each pass saying which audio it read. UI thread only.

#include <QWidget>
#include <string>

#include "analysis/audio_source.h"
#include "analysis/pass_bus.h"
#include "app/core/app_context.h"
#include "audio/audio_options.h"
#include "audio/recording_store.h"
#include "audio/source_selection.h"
#include "setup/player_setup.h"

class QLabel;

namespace tonvara {

// The parts of the audio engine the status bar shows.
struct StatusAudio {
    PassBus& passes;                   // the tuner's: which audio each pass read
    const SourceSelection& selection;  // the file played, or played along with
    const AudioOptions& options;       // the input chosen
    const RecordingStore& store;       // whether the loop recording runs
};

class StatusPanes : public QWidget {
  public:
    // audio and context outlive the panes.
    StatusPanes(StatusAudio audio, AppContext& context, QWidget* parent);

    QLabel* Heard() const { return heard_; }
    QLabel* Mode() const { return mode_; }
    QLabel* Reference() const { return reference_; }
    QLabel* Recording() const { return recording_; }

    // What a pass of `source` says, with what the audio holds now.
    void FollowPass(AudioSource source);

  private:
    void ShowSetup();

    StatusAudio audio_;
    AppContext& context_;
    QLabel* heard_;
    QLabel* mode_;
    QLabel* reference_;
    QLabel* recording_;
    // What the heard pane shows, so a pass that changes nothing costs nothing.
    struct HeardState {
        AudioSource source = AudioSource::Microphone;
        std::string input;
        std::string file;
        std::string alongWith;
        bool recording = false;
        bool operator==(const HeardState&) const = default;
    };
    HeardState shown_;
    bool shownOnce_ = false;
    SetupSubscription setupFollowed_;
    PassSubscription passes_;
};

}  // namespace tonvara
