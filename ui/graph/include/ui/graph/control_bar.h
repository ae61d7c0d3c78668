#pragma once
// The control bar that drops down over the top of the scale graph, covering it with a background
// of its own: key, amplitude range and notation boxes, the 3D toggle, and the MP3 player,
// full-screen, scale-training, practice and pieces tools; below them the string mode, the
// intonation profile and the drone. Its controls go on to another line where the graph is too
// narrow for them, and the bar grows to hold them. It writes its choices straight into the view
// (the key into the player's setup) and hides itself after the pointer has stayed away for more
// than ten seconds.
//
// From the keyboard: opened with the focus on its first box (OpenFromKeyboard), Tab and
// Shift+Tab walk it in reading order and out of it, which closes it, as Escape does; then the
// focus goes back where it came from. While the focus is in a bar so opened, the pointer's
// whereabouts do not hide it. UI thread only.

#include <QBasicTimer>
#include <QPoint>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

#include "ui/graph/practice_row.h"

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
    // parent: the view's widget. The bar starts hidden; the view places it over its top
    // (PlaceOver).
    // drone: how the drone sounds (the engine's); without hooks the bar has no drone.
    ControlBar(GraphViewControl* view, AppContext& context, QWidget* parent, DroneHooks drone = {});
    ~ControlBar() override;

    // Sets the three boxes from the setup's key and the view's amplitude index and notation.
    // The view calls this just before it shows the bar.
    void Synchronise();

    // The intonation profile and drone row.
    PracticeRow& Practice() { return *practiceRow_; }

    // The height the bar needs at `width`, and the bar placed over the view's top at that.
    int HeightFor(int width) const;
    void PlaceOver(int width);
    // The bar is shown: the focus goes to its first control, and back to `returnTo` (may be
    // null) when the bar closes with the focus in it.
    void OpenFromKeyboard(QWidget* returnTo);
    // Hides the bar; the focus, if it held it, goes back.
    void Close();
    // Where Tab stops in the bar, in order.
    const std::vector<QWidget*>& TabStops() const { return tabStops_; }

    // Auto-hide step, run by the bar's 1000 ms timer; public so tests can drive it.
    void OnAutoHideTick();
    // Consecutive ticks with the pointer outside the visible bar.
    int AwayTicks() const { return awayTicks_; }

    // Where the pointer is, in global coordinates, or nothing when it cannot be read.
    using PointerSource = std::function<std::optional<QPoint>()>;
    // Replaces the default source (QCursor::pos()); for tests.
    void SetPointerSource(PointerSource source);

  protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void OnKeyChosen(int index);
    void OnAmplitudeChosen(int index);
    void OnNotationChosen(int index);
    void OnThreeD();
    void OnFullScreen();
    void OpenTool(Tool tool);
    bool HoldsFocus() const;
    void OnFocusChanged(QWidget* old, QWidget* now);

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
    std::vector<QWidget*> tabStops_;
    bool keyboardOpened_ = false;
    QPointer<QWidget> returnFocus_;
    SetupSubscription setupFollowed_;
};

}  // namespace tonvara
