#include "app/window/message_box_sink.h"

#include <QApplication>
#include <QMessageBox>
#include <QMetaObject>

namespace tonvara {

void MessageBoxSink::ShowLater(int icon, const std::string& text) {
    QMetaObject::invokeMethod(
        qApp,
        [icon, text, onScreen = onScreen_] {
            if (!onScreen->insert(text).second) {
                return;  // the same box is up: its OK answers this report too
            }
            // Boxes carry the program's name, the same in every language. None waits for its
            // answer, so every control works while one is up: the metronome can be stopped
            // while the sound server is away.
            auto* box = new QMessageBox(static_cast<QMessageBox::Icon>(icon),
                                        QStringLiteral("Tonvara"), QString::fromStdString(text),
                                        QMessageBox::Ok, QApplication::activeWindow());
            box->setWindowModality(Qt::NonModal);
            box->setAttribute(Qt::WA_DeleteOnClose);
            // Gone by its OK, or with the window it stood over.
            QObject::connect(box, &QObject::destroyed, [onScreen, text] { onScreen->erase(text); });
            box->show();
        },
        Qt::QueuedConnection);
}

void MessageBoxSink::Warning(const std::string& text) {
    ShowLater(QMessageBox::Warning, text);
}

void MessageBoxSink::Error(const std::string& text) {
    ShowLater(QMessageBox::NoIcon, text);
}

}  // namespace tonvara
