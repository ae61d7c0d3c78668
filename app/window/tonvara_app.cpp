#include "app/window/tonvara_app.h"

#include <QCoreApplication>

#include "app/window/single_instance.h"

namespace tonvara {

TonvaraApp::TonvaraApp(CommandLine commandLine, AppHooks hooks, AppContext& context,
                       QString runtimeDir)
    : commandLine_(std::move(commandLine)),
      hooks_(std::move(hooks)),
      context_(context),
      instance_(std::make_unique<SingleInstance>(std::move(runtimeDir))) {
    connect(instance_.get(), &SingleInstance::RaiseRequested, this, &TonvaraApp::RaiseMainWindow);
}

// An orderly exit is Shutdown's job.
TonvaraApp::~TonvaraApp() = default;

bool TonvaraApp::HoldsInstanceLock() const {
    return instance_->Holds();
}

bool TonvaraApp::Start() {
    // "/m" runs on even when another instance holds the lock; it still takes the lock when
    // it is the only one.
    if (!instance_->TryAcquire() && !commandLine_.allowSecondInstance) {
        instance_->AskHolderToRaise();
        return false;
    }

    window_ = std::make_unique<MainWindow>(hooks_.panes, context_);
    connect(window_.get(), &MainWindow::Closed, qApp, &QCoreApplication::quit);
    window_->RestorePlacement();
    window_->show();
    return true;
}

int TonvaraApp::Shutdown() {
    if (exited_) {
        return 0;
    }
    exited_ = true;
    // The window goes first: it stores its placement and stops the audio.
    if (window_) {
        window_->StoreAndStop();
        window_.reset();
    }
    instance_->Release();
    return 0;
}

void TonvaraApp::RaiseMainWindow() {
    if (!window_) {
        return;
    }
    window_->setWindowState(window_->windowState() & ~Qt::WindowMinimized);
    window_->show();
    window_->raise();
    window_->activateWindow();
}

}  // namespace tonvara
