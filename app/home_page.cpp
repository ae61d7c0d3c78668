/*
 * Sends the fixed home page address to the opener kept in one function-local static, or to the
 * desktop's URL handler while that opener is empty.
 */
#include "app/home_page.h"

#include <QDesktopServices>
#include <QUrl>
#include <utility>

namespace tonvara {
namespace {

HomePageOpener& InstalledOpener() {
    static HomePageOpener opener;
    return opener;
}

}  // namespace

void OpenHomePage() {
    const QString url = QString::fromLatin1(kHomePageUrl);
    if (InstalledOpener()) {
        InstalledOpener()(url);
        return;
    }
    QDesktopServices::openUrl(QUrl(url));
}

void SetHomePageOpener(HomePageOpener opener) {
    InstalledOpener() = std::move(opener);
}

}  // namespace tonvara
