/*
 * Builds one icon from the PNG resource of each listed size and hands it, with the desktop file
 * name, to the application object.
 */
#include "desktop/desktop_identity.h"

#include <QGuiApplication>

namespace tonvara {

QIcon ProgramIcon() {
    QIcon icon;
    for (const int size : kProgramIconSizes) {
        icon.addFile(QStringLiteral(":/icons/%1/tonvara.png").arg(size), QSize(size, size));
    }
    return icon;
}

void PresentToDesktop() {
    QGuiApplication::setDesktopFileName(QString::fromLatin1(kDesktopFileName));
    QGuiApplication::setWindowIcon(ProgramIcon());
}

}  // namespace tonvara
