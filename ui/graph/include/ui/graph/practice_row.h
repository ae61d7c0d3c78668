#pragma once
// The control bar's second row: the string mode (弦式), which sets "1 =" from the open strings
// and shows the mode the key and tuning make, the intonation profile every measurement is made
// against (Equal, Pythagorean, Just, Custom with its table, or a Scala file) and the drone (on and
// off, its note, octave and volume). Choices go to the player's setup, which the settings and the
// graph follow; the row follows it too: a sounding drone moves to its new note after any
// change of A4, key, profile, tuning or drone. UI thread only.

#include <QWidget>
#include <functional>
#include <vector>

#include "music/drone_choice.h"
#include "music/intonation_profile.h"
#include "setup/player_setup.h"

class QComboBox;
class QPushButton;
class QSlider;

namespace tonvara {

struct AppContext;

// What the row does with the drone, wired to the audio engine by the graph.
struct DroneHooks {
    std::function<void(double hz)> sound;  // start, or move to hz while sounding
    std::function<void()> silence;
    std::function<void(double volume)> setVolume;  // 0..1
};

class PracticeRow : public QWidget {
    Q_OBJECT
  public:
    // context (its setup, settings, messages and language) and the hooks' targets must outlive
    // the row.
    PracticeRow(AppContext& context, DroneHooks drone, QWidget* parent);

    // Shows the setup's profile and drone choices.
    void Synchronise();
    // Its controls in reading order.
    std::vector<QWidget*> TabStops() const;

    // The file dialog of "Scala File..."; replaced by tests. Empty: cancelled.
    using FileChooser = std::function<QString(QWidget* parent)>;
    void SetFileChooser(FileChooser chooser) { chooseFile_ = std::move(chooser); }
    // Runs the custom table's dialog; replaced by tests. False: cancelled.
    using TableEditor = std::function<bool(StepOffsets& offsets, QWidget* parent)>;
    void SetTableEditor(TableEditor editor) { editTable_ = std::move(editor); }

    bool DroneOn() const { return droneOn_; }

  private:
    void OnProfileChosen(int index);
    void OnEditCustom();
    void OnDroneToggled(bool on);
    void OnDroneChoiceChanged();
    void ApplyProfile(const IntonationProfile& profile);
    void FollowSetup(SetupField changed);
    void ShowStringMode();
    // A sounding drone moves to the setup's drone note.
    void Retune();

    AppContext& context_;
    DroneHooks drone_;
    QComboBox* stringModeBox_;
    QComboBox* profileBox_;
    QPushButton* editCustom_;
    QPushButton* droneButton_;
    QComboBox* droneSource_;
    QComboBox* droneOctave_;
    QSlider* droneVolume_;
    FileChooser chooseFile_;
    TableEditor editTable_;
    bool droneOn_ = false;
    SetupSubscription setupFollowed_;
};

}  // namespace tonvara
