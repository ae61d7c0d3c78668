/*
 * Picks the guide from two candidates fixed at build time, the installed page first, and hands it
 * to the desktop as a file URL.
 */
#include "app/user_guide.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace tonvara {

QString UserGuidePath(const QString& programDir) {
    // filePath only joins the two parts; cleanPath below resolves any ".." in the result.
    const QString installed = QDir(programDir).filePath(QStringLiteral(TONVARA_GUIDE_FROM_PROGRAM));
    if (QFileInfo::exists(installed)) {
        return QDir::cleanPath(installed);
    }
    const QString readme = QStringLiteral(TONVARA_SOURCE_README);
    return QFileInfo::exists(readme) ? readme : QString();
}

void OpenUserGuide() {
    const QString path = UserGuidePath(QCoreApplication::applicationDirPath());
    if (!path.isEmpty()) {
        QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    }
}

}  // namespace tonvara
