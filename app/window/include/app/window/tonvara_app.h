#pragma once
// The application object: start-up and exit of the windowed program.
//
// Start-up: take the single-instance lock (or ask the running instance to come forward and
// stop), create, place and show the main window; no device's level is touched. Exit: the window
// stores its placement and stops the audio, and the lock is released; nothing is opened. Every
// other setting was written as it changed.
// A QApplication must exist. UI thread only.

#include <QObject>
#include <functional>
#include <memory>

#include "app/core/app_context.h"
#include "app/core/command_line.h"
#include "app/window/main_window.h"

namespace tonvara {

class SingleInstance;

struct AppHooks {
    MainWindowPanes panes;
};

class TonvaraApp : public QObject {
    Q_OBJECT
  public:
    // context: the run's settings, language and user guide opener; runtimeDir: where the
    // single-instance lock lives (the user's own when omitted). The context must outlive the
    // object.
    TonvaraApp(CommandLine commandLine, AppHooks hooks, AppContext& context,
               QString runtimeDir = {});
    ~TonvaraApp() override;

    // True when the main window is up and the event loop should run; false when this
    // instance should end (another one runs).
    bool Start();
    // Runs after the event loop, or right after Start returned false. Returns the exit
    // status. Runs once.
    int Shutdown();

    MainWindow* Window() const { return window_.get(); }
    bool HoldsInstanceLock() const;

    // Brings the main window forward (another instance asked for it).
    void RaiseMainWindow();

  private:
    CommandLine commandLine_;
    AppHooks hooks_;
    AppContext& context_;
    std::unique_ptr<SingleInstance> instance_;
    std::unique_ptr<MainWindow> window_;
    bool exited_ = false;
};

}  // namespace tonvara
