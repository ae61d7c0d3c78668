#include "app/message_box_sink.h"

#include <QApplication>
#include <QMessageBox>

namespace tonvara {
namespace {

// Boxes carry the program's name, the same in every language.
QString BoxTitle() {
    return QStringLiteral("Tonvara");
}

}  // namespace

void MessageBoxSink::Warning(const std::string& text) {
    QMessageBox::warning(QApplication::activeWindow(), BoxTitle(), QString::fromStdString(text));
}

void MessageBoxSink::Error(const std::string& text) {
    QMessageBox::critical(QApplication::activeWindow(), BoxTitle(), QString::fromStdString(text));
}

}  // namespace tonvara
