#include "ui/common/save_path_dialog.h"

#include <QDir>
#include <QFileDialog>
#include <QStandardPaths>
#include <QWidget>

namespace tonvara {

QString AskSavePath(QWidget* parent, const QString& filter, const QString& proposed) {
    // Not every home has a documents folder; the dialog would open where the program was started.
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QDir folder(QDir(documents).exists() ? documents : QDir::homePath());
    return QFileDialog::getSaveFileName(parent, parent->windowTitle(), folder.filePath(proposed),
                                        filter);
}

}  // namespace tonvara
