/*
 * Hands the fixed home page address to the desktop's default handler.
 */
#include "app/home_page.h"

#include <QDesktopServices>
#include <QUrl>

namespace tonvara {

void OpenHomePageInBrowser() {
    QDesktopServices::openUrl(QUrl(QString::fromLatin1(kHomePageUrl)));
}

}  // namespace tonvara
