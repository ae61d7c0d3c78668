/*
 * Turns each message into a queued call on the application object, so the caller continues before
 * its box appears. The text is converted and captured first, so it need not outlive the call.
 */
#include "app/message_box_sink.h"

#include <QApplication>
#include <QMessageBox>
#include <QMetaObject>

namespace tonvara {
namespace {

void ShowLater(QMessageBox::Icon icon, const std::string& text) {
    QMetaObject::invokeMethod(
        qApp,
        [icon, message = QString::fromStdString(text)] {
            // Boxes carry the program's name, the same in every language.
            QMessageBox box(icon, QStringLiteral("Tonvara"), message, QMessageBox::Ok,
                            QApplication::activeWindow());
            // Runs a nested event loop until the box is closed.
            box.exec();
        },
        Qt::QueuedConnection);
}

}  // namespace

void MessageBoxSink::Warning(const std::string& text) {
    ShowLater(QMessageBox::Warning, text);
}

void MessageBoxSink::Error(const std::string& text) {
    ShowLater(QMessageBox::NoIcon, text);
}

}  // namespace tonvara
