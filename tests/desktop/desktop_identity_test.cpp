// The program's face towards the desktop: the entry its windows are matched to, and the icon
// every window and dialog carries.
#include <QDialog>
#include <QFile>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QtTest>

#include "desktop/desktop_identity.h"

using namespace tonvara;

class DesktopIdentityTest : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() { PresentToDesktop(); }

    // The desktop file name must be that of the installed entry, and the entry must name the
    // icon installed beside it, or the desktop shows a generic window without our icon.
    void desktopFileNameNamesTheEntry() {
        QFile entry(QStringLiteral(TONVARA_DESKTOP_DIR "/%1.desktop")
                        .arg(QGuiApplication::desktopFileName()));
        QVERIFY2(entry.open(QIODevice::ReadOnly), qPrintable(entry.fileName()));
        const QRegularExpressionMatch icon =
            QRegularExpression(QStringLiteral("^Icon=(.+)$"), QRegularExpression::MultilineOption)
                .match(QString::fromUtf8(entry.readAll()));
        QVERIFY(icon.hasMatch());
        QVERIFY(QFile::exists(QStringLiteral(TONVARA_DESKTOP_DIR "/%1.svg").arg(icon.captured(1))));
    }

    // Every size is drawn for itself, not scaled from another, and shows the icon's tile.
    void iconHasEverySize() {
        const QIcon icon = QGuiApplication::windowIcon();
        QCOMPARE(icon.availableSizes().size(), std::size(kProgramIconSizes));
        for (const int size : kProgramIconSizes) {
            QVERIFY(icon.availableSizes().contains(QSize(size, size)));
            const QImage image = icon.pixmap(QSize(size, size), 1.0).toImage();
            QCOMPARE(image.size(), QSize(size, size));
            QCOMPARE(qAlpha(image.pixel(size / 2, size * 3 / 4)), 255);
            QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
        }
    }

    void dialogsCarryTheIcon() {
        const QDialog dialog;
        QCOMPARE(dialog.windowIcon().cacheKey(), QGuiApplication::windowIcon().cacheKey());
    }
};

QTEST_MAIN(DesktopIdentityTest)
#include "desktop_identity_test.moc"
