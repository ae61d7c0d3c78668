#pragma once
// The player window's practice controls, beside its original ones: the tempo (50 to 150 % of
// the file's, in steps of 5, the pitch kept) and a transposition (6 semitones either way) on one
// row; on the next the A–B loop: "A" and "B" set its ends where the file plays (keys A and B),
// "Loop" switches it on and off (key L), the count of passes (∞: without end) and the pause
// between them; on the last what the tuner listens to while the file plays: the recording (as it
// always did), the player ("me") or both. Every control has a screen reader's name in the
// window's language and is reached with Tab; the boxes also take the arrow and Page keys, and
// leave letters to the window's keys.
// UI thread only.

#include <QWidget>

#include "app/texts/ui_language.h"
#include "audio/listening_choice.h"
#include "player/loop_span.h"
#include "player/tempo_setting.h"

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QPushButton;
class QSpinBox;

namespace tonvara {

class PlayerPracticeControls : public QWidget {
    Q_OBJECT
  public:
    PlayerPracticeControls(UiLanguage language, QWidget* parent);

    TempoSetting Tempo() const;
    void SetTempo(TempoSetting setting);
    // Whether both ends are set (the loop box can be ticked) and whether it is ticked.
    void ShowLoop(bool complete, bool on);
    int Repeats() const;
    int PauseMs() const;
    void ShowListenTo(ListenTo listenTo);

  signals:
    void tempoChanged(tonvara::TempoSetting setting);
    void markAsked(tonvara::LoopEnd end);
    void loopSwitched(bool on);
    // The count of passes or the pause changed.
    void loopOptionsChanged();
    void listenToChosen(tonvara::ListenTo listenTo);

  private:
    QSpinBox* tempo_;
    QSpinBox* transpose_;
    QPushButton* markA_;
    QPushButton* markB_;
    QCheckBox* loop_;
    QSpinBox* repeats_;
    QDoubleSpinBox* pause_;
    QComboBox* listenTo_;
};

}  // namespace tonvara
