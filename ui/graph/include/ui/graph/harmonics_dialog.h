#pragma once
// "Select Fundamental Tone": chooses, for one open string, the fundamental whose natural
// harmonics the graph marks, and whether markers show harmonic order or interval. Modeless,
// at most one per graph, every change applied to the graph at once. UI thread only.

#include <QPointer>

#include "app/texts/ui_language.h"
#include "ui/common/tool_dialog.h"
#include "ui/graph/graph_view_control.h"

class QButtonGroup;
class QComboBox;
class QLabel;
class QPushButton;

namespace tonvara {

class HarmonicsDialog : public ToolDialog {
    Q_OBJECT
  public:
    HarmonicsDialog(GraphViewControl& view, HarmonicString string, UiLanguage language);
    ~HarmonicsDialog() override;

    HarmonicString String() const { return string_; }

  protected:
  private:
    int Base() const;
    int Shift() const { return view_.HarmonicShift(string_); }
    void SetShift(int semitones) { view_.SetHarmonicShift(string_, semitones); }
    void OnKindClicked(int kind);
    void OnStep(int direction);
    void OnNoteActivated(int index);

    GraphViewControl& view_;
    HarmonicString string_;
    QButtonGroup* kindGroup_;
    QPushButton* downButton_;
    QComboBox* noteBox_;
    QPushButton* upButton_;
    QLabel* innerPicture_;
    QLabel* outerPicture_;
};

// Opens the dialog for the string whose "H" marker was clicked and keeps it in `dialog`, or,
// when `dialog` holds one already, only shows it again (it keeps its string). The view owns the
// dialog.
void OpenHarmonicsDialog(QPointer<HarmonicsDialog>& dialog, GraphViewControl& view,
                         HarmonicString string, UiLanguage language);

}  // namespace tonvara
