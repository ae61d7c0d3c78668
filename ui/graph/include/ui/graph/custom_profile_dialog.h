#pragma once
// The custom intonation table: one row per chromatic step above "1", each the cents its note
// lies above (or below) equal temperament, within +-49.99; "1" itself stays at 0. UI thread only.

#include <QDialog>
#include <array>

#include "app/texts/ui_language.h"
#include "music/intonation_profile.h"

class QDoubleSpinBox;

namespace tonvara {

class CustomProfileDialog : public QDialog {
    Q_OBJECT
  public:
    CustomProfileDialog(const StepOffsets& offsets, UiLanguage language, QWidget* parent);

    StepOffsets Offsets() const;
    QDoubleSpinBox* StepBox(int step) const { return boxes_[step]; }

  private:
    std::array<QDoubleSpinBox*, kChromaticSteps> boxes_{};
};

// The step's name in numbered notation: "1", "#1/b2", "2", … "7".
QString StepName(int step);

}  // namespace tonvara
