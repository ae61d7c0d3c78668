#pragma once
// The Metronome window: the tempo in large red digits, a slider and "+" / "-" buttons from 30 to
// 300 beats per minute, the seven meters as a row of push buttons of which one is down, the
// click's volume, and Start and Stop. Tempo, meter and volume reach the engine and the profile
// store at once; the loop is rebuilt 200 milliseconds after the last of a quick series of
// changes, so the sound follows it once. Modeless, at most one in the process; closing it stops
// the metronome. UI thread only.

#include <QPointer>
#include <QTimer>

#include "platform/audio_device.h"
#include "ui/common/tool_dialog.h"

class QButtonGroup;
class QLineEdit;
class QSlider;

namespace tonvara {

class MetronomeEngine;
struct AppContext;

inline constexpr int kMetronomeRebuildDelayMs = 200;

class MetronomeDialog : public ToolDialog {
    Q_OBJECT
  public:
    // post: where the engine's device notices run (the UI thread's loop); context: where tempo
    // and meter are stored, and the language; it must outlive the window.
    MetronomeDialog(MetronomeEngine& engine, NoticeExecutor post, AppContext& context,
                    QWidget* parent);
    ~MetronomeDialog() override;

    // The delay between the last change and the rebuild, for tests.
    QTimer& RebuildTimer() { return rebuildTimer_; }

  protected:
  private:
    void OnTempoChanged(int tempo);
    void OnMeterClicked(int meter);
    void OnVolumeChanged(int percent);
    void Step(int direction);

    MetronomeEngine& engine_;
    AppContext& context_;
    QLineEdit* tempoField_;
    QSlider* tempoSlider_;
    QButtonGroup* meterButtons_;
    QSlider* volumeSlider_;
    QTimer rebuildTimer_;
};

// Opens the metronome window over `parent` and keeps it in `window`; while `window` still holds
// one, only shows it again.
MetronomeDialog* OpenMetronomeDialog(QPointer<MetronomeDialog>& window, MetronomeEngine& engine,
                                     const NoticeExecutor& post, AppContext& context,
                                     QWidget* parent);

}  // namespace tonvara
