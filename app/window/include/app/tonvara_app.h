#pragma once
// The application object: start-up and exit of the windowed program.
//
// Start-up: take the single-instance lock (or ask the running instance to come forward and
// stop), load the settings into their holders, create, place and show the main window; no
// device's level is touched. Exit: save the settings (only if they were loaded), release the
// lock; nothing is opened.
// A QApplication must exist. UI thread only.

#include <QObject>
#include <functional>
#include <memory>

#include "app/app_context.h"
#include "app/command_line.h"
#include "app/main_window.h"
#include "app/settings.h"

namespace tonvara {

class SingleInstance;

struct AppHooks {
    MainFramePanes panes;
};

class TonvaraApp : public QObject {
    Q_OBJECT
  public:
    // context: the run's settings, language and user guide opener; holders: where the start-up
    // settings are loaded into and saved from; runtimeDir: where the single-instance lock lives
    // (the user's own when omitted). Context and holders must outlive the object.
    TonvaraApp(CommandLine commandLine, AppHooks hooks, AppContext& context, AppSettings holders,
               QString runtimeDir = {});
    ~TonvaraApp() override;

    // True when the main window is up and the event loop should run; false when this
    // instance should end (another one runs).
    bool InitInstance();
    // Runs after the event loop, or right after InitInstance returned false. Returns the exit
    // status. Runs once.
    int ExitInstance();

    MainWindow* MainFrame() const { return frame_.get(); }
    bool HoldsInstanceLock() const;

    // Brings the main window forward (another instance asked for it).
    void RaiseMainWindow();

  private:
    CommandLine commandLine_;
    AppHooks hooks_;
    AppContext& context_;
    AppSettings holders_;
    std::unique_ptr<SingleInstance> instance_;
    std::unique_ptr<MainWindow> frame_;
    bool settingsLoaded_ = false;
    bool exited_ = false;
};

}  // namespace tonvara
