#pragma once
// The control bar's second row: the intonation profile every measurement is made against
// (Equal, Pythagorean, Just, Custom with its table, or a Scala file) and the drone (on and off,
// its note, octave and volume). Choices are stored in the settings at once; a new profile or
// key redraws the graph's lines and retunes a sounding drone. UI thread only.

#include <QWidget>
#include <functional>

#include "music/drone_choice.h"
#include "music/intonation_profile.h"

class QComboBox;
class QPushButton;
class QSlider;

namespace tonvara {

class GraphViewControl;
class NoteTable;
struct AppContext;

// What the row does with the drone, wired to the audio engine by the graph.
struct DroneHooks {
    std::function<void(double hz)> sound;  // start, or move to hz while sounding
    std::function<void()> silence;
    std::function<void(double volume)> setVolume;  // 0..1
    std::function<const NoteTable&()> table;       // the reference A4's notes
};

class PracticeRow : public QWidget {
    Q_OBJECT
  public:
    // view may be null (the graph's key and tuning then read as "1 = C" and the erhu's);
    // context and the hooks' targets must outlive the row.
    PracticeRow(GraphViewControl* view, AppContext& context, DroneHooks drone, QWidget* parent);

    // Shows the stored profile and drone choices.
    void Synchronise();
    // After a change of key, tuning or A4: a sounding drone moves to its new note.
    void Retune();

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
    double DroneHz() const;

    GraphViewControl* view_;
    AppContext& context_;
    DroneHooks drone_;
    QComboBox* profileBox_;
    QPushButton* editCustom_;
    QPushButton* droneButton_;
    QComboBox* droneSource_;
    QComboBox* droneOctave_;
    QSlider* droneVolume_;
    FileChooser chooseFile_;
    TableEditor editTable_;
    bool droneOn_ = false;
};

}  // namespace tonvara
