#include "app/tonvara_app.h"

#include <QCoreApplication>

#include "app/about_dialog.h"
#include "app/app_commands.h"
#include "app/home_page.h"
#include "app/new_day.h"
#include "app/profile_store.h"
#include "app/settings.h"
#include "app/single_instance.h"
#include "app/ui_language.h"

namespace tonvara {

CTonvaraApp::CTonvaraApp(CommandLine commandLine, AppHooks hooks, AppSettings settings,
                         QString runtimeDir)
    : commandLine_(std::move(commandLine)),
      hooks_(std::move(hooks)),
      settings_(settings),
      instance_(std::make_unique<SingleInstance>(std::move(runtimeDir))) {
    connect(instance_.get(), &SingleInstance::RaiseRequested, this, &CTonvaraApp::RaiseMainWindow);
}

// Only the About handler needs undoing; an orderly exit is ExitInstance's job.
CTonvaraApp::~CTonvaraApp() {
    if (frame_) {
        SetShowAboutHandler({});
    }
}

bool CTonvaraApp::HoldsInstanceLock() const {
    return instance_->Holds();
}

bool CTonvaraApp::InitInstance() {
    // "/m" runs on even when another instance holds the lock; it still takes the lock when
    // it is the only one.
    if (!instance_->TryAcquire() && !commandLine_.allowSecondInstance) {
        instance_->AskHolderToRaise();
        return false;
    }

    SetLanguageOverride(commandLine_.languageOverride);
    LoadSettings(settings_);
    settingsLoaded_ = true;

    frame_ = std::make_unique<CMainFrame>(hooks_.panes, *settings_.store);
    connect(frame_.get(), &CMainFrame::Closed, qApp, &QCoreApplication::quit);
    SetShowAboutHandler([this] {
        CAboutDlg about(frame_.get());
        about.exec();
    });
    frame_->RestorePlacement();
    frame_->show();

    if (hooks_.applyStartupLevel) {
        hooks_.applyStartupLevel();
    }
    return true;
}

int CTonvaraApp::ExitInstance() {
    if (exited_) {
        return 0;
    }
    exited_ = true;
    if (frame_) {
        SetShowAboutHandler({});
    }
    // The window goes first: it stores its placement and stops the audio.
    if (frame_) {
        frame_->StoreAndStop();
        frame_.reset();
    }
    if (settingsLoaded_) {
        SaveSettings(settings_);
    }
    if (IsNewDay(*settings_.store)) {
        OpenHomePage();
    }
    instance_->Release();
    return 0;
}

void CTonvaraApp::RaiseMainWindow() {
    if (!frame_) {
        return;
    }
    frame_->setWindowState(frame_->windowState() & ~Qt::WindowMinimized);
    frame_->show();
    frame_->raise();
    frame_->activateWindow();
}

}  // namespace tonvara
