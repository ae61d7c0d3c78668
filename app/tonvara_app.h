#pragma once
// The application object: start-up and exit of the windowed program.
//
// Start-up: take the single-instance lock (or ask the running instance to come forward and
// stop), set the language override, load the settings, create, place and show the main
// window, set the microphone's recording level. Exit: save the settings (only if they were
// loaded), open the home page at the first exit of the day, release the lock.
// A QApplication must exist. UI thread only.

#include <QObject>
#include <functional>
#include <memory>

#include "app/command_line.h"
#include "app/main_frame.h"

namespace tonvara {

class ProfileStore;
class SingleInstance;

struct AppHooks {
    MainFramePanes panes;
    // Sets every capture device's recording level for this run.
    std::function<void()> applyStartupLevel;
};

class CTonvaraApp : public QObject {
    Q_OBJECT
  public:
    // store and runtimeDir: where settings and the single-instance lock live (the user's own
    // when omitted); the store must outlive the object.
    CTonvaraApp(CommandLine commandLine, AppHooks hooks, ProfileStore& store,
                QString runtimeDir = {});
    ~CTonvaraApp() override;

    // True when the main window is up and the event loop should run; false when this
    // instance should end (another one runs).
    bool InitInstance();
    // Runs after the event loop, or right after InitInstance returned false. Returns the exit
    // status. Runs once.
    int ExitInstance();

    CMainFrame* MainFrame() const { return frame_.get(); }
    bool HoldsInstanceLock() const;

    // Brings the main window forward (another instance asked for it).
    void RaiseMainWindow();

  private:
    CommandLine commandLine_;
    AppHooks hooks_;
    ProfileStore& store_;
    std::unique_ptr<SingleInstance> instance_;
    std::unique_ptr<CMainFrame> frame_;
    bool settingsLoaded_ = false;
    bool exited_ = false;
};

}  // namespace tonvara
