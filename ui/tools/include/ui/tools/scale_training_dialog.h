#pragma once
// "Scale Training": pick a key and a scale kind, press Start, and after a countdown each target
// note sounds for a second, the player answers in the next second, and the note is scored in
// cents beside it in the list; the average (or "NG") ends the run. The fingerboard on the left
// shows the key's degrees. With the player's setup the run follows its open-string tuning as it
// changes (the targets from its inner string, its strings on the fingerboard, its usual keys
// first) and scores from its degree reference, under the run's key; with the settings it lasts
// 1, 2 or 3 s a note. Modeless, at most one at a time; Escape closes it as the close box does,
// and Enter presses no button. UI thread only.

#include <QPointer>

#include <array>
#include <functional>
#include <memory>

#include "app/texts/ui_language.h"
#include "setup/player_setup.h"
#include "training/scale_exercise.h"
#include "ui/common/tool_dialog.h"

class QComboBox;
class QLabel;
class QPushButton;

namespace tonvara {

class NoteListBox;
class FingerboardView;
class Settings;
class TonePlayer;

// Where a training dialog finds the player's practice choices; both must outlive the dialog.
struct TrainingSetup {
    const PlayerSetup* setup = nullptr;  // the tuning and the degree reference
    Settings* settings = nullptr;        // the note length
};

class ScaleTrainingDialog : public ToolDialog, private ExerciseView {
    Q_OBJECT
  public:
    // tones sounds the targets; readPitch gives the latest whole pitch reading. The beat is a
    // one-second timer of the dialog's own unless a clock is given (it must outlive the dialog).
    ScaleTrainingDialog(TonePlayer& tones, PitchSource readPitch, UiLanguage language,
                        QWidget* parent = nullptr, TickClock* clock = nullptr);
    ~ScaleTrainingDialog() override;

    QComboBox* KeyBox() const { return keyBox_; }
    QComboBox* ScaleBox() const { return scaleBox_; }
    NoteListBox* NoteList() const { return noteList_; }
    FingerboardView* Strings() const { return strings_; }
    QLabel* Status() const { return status_; }
    QPushButton* StartButton() const { return start_; }
    QPushButton* StopButton() const { return stop_; }
    QComboBox* NoteLengthBox() const { return noteLength_; }

    // Follows the setup from now on: the key list and the fingerboard take its tuning.
    void SetSetup(TrainingSetup setup);
    // Reads the tuning again (when it changes, at a show and at a start); nothing during a run.
    void FollowTuning();
    // Whether a run is going, and who hears of each run that reaches its end.
    bool Running() const { return exercise_.Running(); }
    // In a target's answer time (ScaleExercise::Answering), and the run's key.
    bool Answering() const { return exercise_.Answering(); }
    MusicKey RunKey() const { return exercise_.Key(); }
    void SetRunListener(std::function<void(const ExerciseRun&)> listener) {
        exercise_.SetRunListener(std::move(listener));
    }

  protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    void OnChoiceChanged();
    void FillKeyBox(MusicKey keepKey);
    void StartRun();
    int Tuning() const;
    MusicKey Key() const;  // the key box's key
    ScaleKind Kind() const;

    void ShowStatus(std::string_view text) override;
    void ClearResults() override;
    void SelectTarget(int position) override;
    void SetResult(int position, std::string_view text) override;
    void LockChoices(bool locked) override;

    FingerboardView* strings_;
    NoteListBox* noteList_;
    QLabel* status_;
    QComboBox* keyBox_;
    QComboBox* scaleBox_;
    QPushButton* start_;
    QPushButton* stop_;
    QComboBox* noteLength_;
    TrainingSetup setup_;
    SetupSubscription setupFollowed_;
    std::array<MusicKey, kKeyCount> keys_ = kTrainingKeys;  // the key box's entries
    int listedTuning_ = 0;                                  // the tuning keys_ is ordered for
    bool running_ = false;
    std::unique_ptr<TickClock> ownClock_;
    ScaleExercise exercise_;
};

// Shows the dialog held by `dialog`, building it first (with `parent`) when there is none. The
// dialog deletes itself when closed, which empties `dialog`; a run in progress goes on when it
// is only shown again. clock: the beat of a dialog built now (see the constructor).
ScaleTrainingDialog* OpenScaleTraining(QPointer<ScaleTrainingDialog>& dialog, TonePlayer& tones,
                                       PitchSource readPitch, UiLanguage language, QWidget* parent,
                                       TrainingSetup setup = {}, TickClock* clock = nullptr);

}  // namespace tonvara
