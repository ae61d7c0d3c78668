/*
 * Finds the guide at one of two places fixed at build time, the installed page before the source
 * README, and hands it to the desktop; either failure ends in a warning.
 */
#include "app/window/user_guide.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QUrl>
#include <string>

#include "app/texts/texts.h"

namespace tonvara {

QString UserGuidePath(const QString& programDir) {
    const QString installed = QDir(programDir).filePath(QStringLiteral(TONVARA_GUIDE_FROM_PROGRAM));
    if (QFileInfo::exists(installed)) {
        // Folds the parent steps: /usr/bin/../share/doc becomes /usr/share/doc.
        return QDir::cleanPath(installed);
    }
    const QString readme = QStringLiteral(TONVARA_SOURCE_README);
    return QFileInfo::exists(readme) ? readme : QString();
}

void OpenUserGuide(MessageSink& messages, UiLanguage language) {
    const QString path = UserGuidePath(QCoreApplication::applicationDirPath());
    if (path.isEmpty()) {
        messages.Warning(std::string(Text(TextId::GuideNotInstalled, language)));
        return;
    }
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(path))) {
        std::string text(Text(TextId::GuideNotShown, language));
        // Every language's text must hold "%s": without it find returns npos and replace throws
        // std::out_of_range.
        text.replace(text.find("%s"), 2, path.toStdString());
        messages.Warning(text);
    }
}

}  // namespace tonvara
