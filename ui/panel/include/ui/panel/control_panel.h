#pragma once
// The control panel: the left pane of the main window. From top to bottom the tuning meter,
// the name of the note being played in coloured letters, the open-string tone, metronome and
// parameter buttons, the loop-recording buttons, while the player plays along with a recording
// ("both") how many cents the player is from the recording's note, and the help button. It drives
// the recording player and the loop recording, and shows the reading of every analysis pass it is
// told of.
//
// UI thread only.

#include <QColor>
#include <QImage>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <functional>

#include "analysis/analysis_pass.h"
#include "analysis/pass_bus.h"
#include "audio/audio_options.h"
#include "audio/engine_control.h"
#include "audio/recording_player.h"
#include "audio/recording_store.h"
#include "audio/save_recording.h"
#include "audio/source_selection.h"
#include "metronome/metronome_options.h"
#include "setup/player_setup.h"
#include "ui/panel/reading_display.h"

class QLabel;
class QPushButton;

namespace tonvara {

class ButtonImage;
struct AppContext;
class StrobeView;
class TuningMeter;

// The parts of the audio engine the panel drives and shows.
struct PanelAudio {
    EngineControl& control;              // brought up at the first show; capture closed at the end
    RecordingStore& store;               // the loop recording
    RecordingPlayer& player;             // its playback, and the open-string tones
    AudioOptions& options;               // the parameter dialog's Default restores them
    MetronomeOptions& metronomeOptions;  // the stored ones, before the metronome window opens
    PassBus& passes;                     // the tuner's
    PassBus& recordingPasses;            // the recording's, played along with ("both")
    const SourceSelection& selection;    // whether the player plays along with it
};

// How the parameter dialog ended.
enum class ParameterDialogResult { Accepted, Default, Cancelled };

// What the panel opens or asks for but does not own. Unset members do nothing (the parameter
// dialog then counts as cancelled); the defaults are set by ControlPanel's constructor.
struct PanelHooks {
    // Runs the parameter dialog modally; it reads and changes the settings itself.
    std::function<ParameterDialogResult()> runParameterDialog;
    // Asks for the WAV file to save the recording to; default: a save-file dialog.
    SavePathChooser chooseSavePath;
    // Brings the audio engine up the first time the panel is shown (store sized, analysis
    // started, capture opened); default: starts it through the panel's audio, the REC button
    // following the recording flag.
    std::function<void(class ControlPanel&)> startAudio;
};

class ControlPanel : public QWidget {
    Q_OBJECT
  public:
    // audio: what the panel drives and whose analysis passes it shows; context: the player's
    // setup the readings are measured in, the metronome's stored values, where messages go, the
    // language and the openers of the metronome and About windows. Both must outlive the panel.
    ControlPanel(PanelAudio audio, AppContext& context, QWidget* parent = nullptr,
                 PanelHooks hooks = {});
    ~ControlPanel() override;

    // A pass has been published: the meter and the note name show its reading. Called by the
    // pass bus.
    void OnPass(const AnalysisPass& pass);
    // A pass of the recording played along with ("both"). Called by its pass bus.
    void OnRecordingPass(const AnalysisPass& pass);
    // The meter and the note name show this reading.
    void ShowReading(const PitchReading& reading);
    // Number of the pass whose reading is shown; 0 before the first.
    std::uint64_t ShownPass() const { return shownPass_; }
    // What the meter and the note name show, measured from the setup's degree reference.
    const ReadingDisplay& Display() const { return display_; }
    // The scale graph starts sounding a clicked note: a reference tone or recording playback
    // stops.
    void OnNoteClickStarts();
    // The main window goes away: playback, tones and capture stop, each only if running.
    void StopAudio();

    // The panel's children, for the main window and for tests.
    TuningMeter* Meter() const { return meter_; }
    StrobeView* Strobe() const { return strobe_; }
    // Checked while the strobe stands in the needle's place; the choice is kept.
    QPushButton* MeterFaceToggle() const { return faceToggle_; }
    QLabel* NoteName() const { return noteName_; }
    // "vs. recording E4: -13 ¢", shown only while the player plays along with a recording.
    QLabel* RecordingGap() const { return gap_; }
    ButtonImage* InnerStringButton() const { return inner_; }
    ButtonImage* OuterStringButton() const { return outer_; }
    ButtonImage* MetronomeButton() const { return metronome_; }
    ButtonImage* ParametersButton() const { return parameters_; }
    ButtonImage* RecordButton() const { return record_; }
    ButtonImage* PlayButton() const { return play_; }
    ButtonImage* StopButton() const { return stop_; }
    ButtonImage* SaveButton() const { return save_; }
    ButtonImage* HelpButton() const { return help_; }
    QTimer& RecordLampTimer() { return recordLampTimer_; }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    ButtonImage* AddButton(const QString& caption, const QRect& place);
    void SetToolTips();
    void ToggleOpenStringTone(PlayerContent tone);
    // While the player plays along with a recording, how far the player is from it.
    void ShowGapToRecording(const PitchReading& player);
    void Record();
    void Play();
    void Stop();
    void Save();
    void OpenMetronome();
    void RunParameters();
    void RepaintLampWhileRecording();
    void TakeDegreeReference();
    void ShowMeterFace();

    PanelAudio audio_;
    AppContext& context_;
    PanelHooks hooks_;
    ReadingDisplay display_;
    QImage background_;
    TuningMeter* meter_ = nullptr;
    StrobeView* strobe_ = nullptr;
    QPushButton* faceToggle_ = nullptr;
    QLabel* noteName_ = nullptr;
    QLabel* gap_ = nullptr;
    // The recording's latest reading while it is played along with.
    PitchReading recording_;
    bool heardRecording_ = false;
    ButtonImage* inner_ = nullptr;
    ButtonImage* outer_ = nullptr;
    ButtonImage* metronome_ = nullptr;
    ButtonImage* parameters_ = nullptr;
    ButtonImage* record_ = nullptr;
    ButtonImage* play_ = nullptr;
    ButtonImage* stop_ = nullptr;
    ButtonImage* save_ = nullptr;
    ButtonImage* help_ = nullptr;
    QTimer recordLampTimer_;
    std::uint64_t shownPass_ = 0;
    PassSubscription passes_;
    PassSubscription recordingPasses_;
    SetupSubscription setupFollowed_;
};

}  // namespace tonvara
