#pragma once
// The program's single top-level window: the control panel on the left and the scale graph on
// the right of a splitter the user can drag, and a status bar whose first pane shows the
// program's version, then the state of the tuner (what it hears, how, against what). It has no
// menu and no maximise button; its title follows the UI language. When it goes away it stores
// its placement and the panel's width, then stops the audio. UI thread only.

#include <QMainWindow>
#include <functional>

class QLabel;
class QSplitter;

namespace tonvara {

struct AppContext;

// Builds one pane as a child of parent.
using PaneFactory = std::function<QWidget*(QWidget* parent)>;

struct MainWindowPanes {
    PaneFactory makeControlPanel;  // left pane
    PaneFactory makeGraphView;     // right pane
    PaneFactory makeStatus;        // the status bar's state, after the version; may be empty
    // Stops recording playback, open-string tones and the microphone, each only if running.
    std::function<void()> stopAudio;
};

class MainWindow : public QMainWindow {
    Q_OBJECT
  public:
    // Takes its title's language, its placement and the panel's width from context, which must
    // outlive the window.
    MainWindow(MainWindowPanes panes, AppContext& context);
    ~MainWindow() override;

    // Places the window from the stored "Window" rectangle, or, when none is stored (or it
    // lies on no screen), where the system puts it, 430 pixels high.
    void RestorePlacement();

    // Stores placement and pane width, then stops the audio. Runs once, when the window
    // closes or, failing that, when it is destroyed.
    void StoreAndStop();

    QSplitter* Splitter() const { return splitter_; }
    QWidget* ControlPanel() const;
    QWidget* GraphView() const;
    QLabel* VersionPane() const { return versionPane_; }
    // The pane after the version: empty, or (when the panes give one) the tuner's state; the
    // other is null.
    QLabel* EmptyPane() const { return emptyPane_; }
    QWidget* StatusPane() const { return statusPane_; }

  signals:
    // The user closed the window; the program ends even if tool windows are still open.
    void Closed();

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void BuildStatusBar(const PaneFactory& makeStatus);

    AppContext& context_;
    std::function<void()> stopAudio_;
    QSplitter* splitter_ = nullptr;
    QLabel* versionPane_ = nullptr;
    QLabel* emptyPane_ = nullptr;
    QWidget* statusPane_ = nullptr;
    bool stored_ = false;
};

}  // namespace tonvara
