#pragma once
// The player window's practice controls, beside its original ones: the tempo (50 to 150 % of
// the file's, in steps of 5, the pitch kept) and a transposition (6 semitones either way).
// Every control has a screen reader's name in the window's language and is reached with Tab;
// the spin boxes also take the arrow and Page keys.
// UI thread only.

#include <QWidget>

#include "app/ui_language.h"
#include "player/tempo_setting.h"

class QSpinBox;

namespace tonvara {

class PlayerPracticeControls : public QWidget {
    Q_OBJECT
  public:
    PlayerPracticeControls(UiLanguage language, QWidget* parent);

    TempoSetting Tempo() const;
    void SetTempo(TempoSetting setting);

  signals:
    void tempoChanged(tonvara::TempoSetting setting);

  private:
    QSpinBox* tempo_;
    QSpinBox* transpose_;
};

}  // namespace tonvara
