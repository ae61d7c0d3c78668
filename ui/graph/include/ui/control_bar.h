#pragma once
// The control bar that drops down over the top of the scale graph, covering it with a background
// of its own: key, amplitude range and notation boxes, the 3D toggle, and the MP3 player,
// full-screen and scale-training tools; below them the intonation profile and the drone.
// It writes its choices straight into the view (the key into the player's setup) and hides
// itself after the pointer has stayed away for more than ten seconds. UI thread only.

#include <QBasicTimer>
#include <QPoint>
#include <QWidget>

#include <functional>
#include <optional>

#include "ui/practice_row.h"

class QComboBox;
class QPushButton;

namespace tonvara {

class GraphViewControl;
struct AppContext;
enum class Tool;

class ControlBar : public QWidget {
    Q_OBJECT
  public:
    // view may be null, in which case every handler does nothing. context: the setup the key
    // is chosen in, where the amplitude is stored, the language and the openers of the player and
    // scale training (a tool without an opener does not exist yet: its button is disabled whenever
    // the bar is shown; an opener receives the view's widget as parent); it must outlive the bar.
    // parent: the view's widget. The bar starts hidden; the view moves it to (0, 0), full width,
    // kControlBarHeight pixels high.
    // drone: how the drone sounds (the engine's); without hooks the bar has no drone.
    ControlBar(GraphViewControl* view, AppContext& context, QWidget* parent, DroneHooks drone = {});
    ~ControlBar() override;

    // Sets the three boxes from the setup's key and the view's amplitude index and notation.
    // The view calls this just before it shows the bar.
    void Synchronise();

    // The intonation profile and drone row.
    PracticeRow& Practice() { return *practiceRow_; }

    // Auto-hide step, run by the bar's 1000 ms timer; public so tests can drive it.
    void OnAutoHideTick();
    // Consecutive ticks with the pointer outside the visible bar.
    int AwayTicks() const { return awayTicks_; }

    // Where the pointer is, in global coordinates, or nothing when it cannot be read.
    using PointerSource = std::function<std::optional<QPoint>()>;
    // Replaces the default source (QCursor::pos()); for tests.
    void SetPointerSource(PointerSource source);

  protected:
    void showEvent(QShowEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

  private:
    void OnKeyChosen(int index);
    void OnAmplitudeChosen(int index);
    void OnNotationChosen(int index);
    void OnThreeD();
    void OnFullScreen();
    void OpenTool(Tool tool);

    GraphViewControl* view_;
    AppContext& context_;
    QComboBox* keyBox_;
    QComboBox* amplitudeBox_;
    QComboBox* notationBox_;
    QPushButton* mp3_;
    QPushButton* training_;
    PracticeRow* practiceRow_;
    QPushButton* practice_;
    QPushButton* pieces_;
    QBasicTimer autoHideTimer_;
    PointerSource pointer_;
    int awayTicks_ = 0;
    SetupSubscription setupFollowed_;
};

}  // namespace tonvara
