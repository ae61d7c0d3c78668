#include "app/core/ui_loop.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace tonvara {

void PostToUiLoop(std::function<void()> task) {
    // The application object lives as long as the loop, so it is a safe target from any thread.
    if (QCoreApplication* app = QCoreApplication::instance())
        QMetaObject::invokeMethod(app, std::move(task), Qt::QueuedConnection);
}

}  // namespace tonvara
