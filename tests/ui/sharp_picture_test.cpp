// Every picture of the panel and the graph at device pixel ratio 2: rendered from its drawing,
// the same size in device-independent pixels, and the same picture as the bitmap shown at
// ratio 1.
#include <QDirIterator>
#include <QPainter>
#include <QtTest>

#include "res/sharp_picture.h"
#include "ui/common/panel_resources.h"
#include "ui/graph/scale_layer.h"
#include "ui/tools/player_button.h"

using namespace tonvara;

namespace {

// Mean absolute difference per channel (alpha included), 0..255.
double MeanDifference(const QImage& a, const QImage& b) {
    const QImage x = a.convertToFormat(QImage::Format_ARGB32);
    const QImage y = b.convertToFormat(QImage::Format_ARGB32);
    double sum = 0.0;
    for (int row = 0; row < x.height(); ++row) {
        for (int col = 0; col < x.width(); ++col) {
            const QRgb p = x.pixel(col, row);
            const QRgb q = y.pixel(col, row);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) +
                   std::abs(qBlue(p) - qBlue(q)) + std::abs(qAlpha(p) - qAlpha(q));
        }
    }
    return sum / (4.0 * x.width() * x.height());
}

}  // namespace

class SharpPictureTest : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() {
        InitPanelResources();
        InitGraphResources();
    }

    void drawnAgainForRatioTwo_data() {
        QTest::addColumn<QString>("bitmap");
        QDirIterator pictures(QStringLiteral(":/images"), {QStringLiteral("*.png")});
        while (pictures.hasNext()) {
            const QString bitmap = pictures.next();
            if (QFile::exists(QString(bitmap).replace(".png", ".svg"))) {
                QTest::newRow(qPrintable(bitmap)) << bitmap;
            }
        }
    }
    void drawnAgainForRatioTwo() {
        QFETCH(QString, bitmap);
        const QImage plain(bitmap);
        QCOMPARE(SharpImage(bitmap, 1.0), plain);

        const QImage sharp = SharpImage(bitmap, 2.0);
        QCOMPARE(sharp.devicePixelRatio(), 2.0);
        QCOMPARE(sharp.size(), plain.size() * 2);
        // Shrunk back it is the bitmap, give or take the edges of shapes and letters: a drawing
        // that drifted from its bitmap, or is placed or scaled wrongly, is far off.
        const QImage shrunk =
            sharp.scaled(plain.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        const double difference = MeanDifference(shrunk, plain);
        QVERIFY2(difference < 6.0, qPrintable(QString::number(difference)));
    }

    void fractionalRatioKeepsTheSize() {
        const QImage sharp = SharpImage(panel_images::kSpeaker, 1.5);
        QCOMPARE(sharp.size(), QSize(72, 72));
        QCOMPARE(sharp.deviceIndependentSize(), QSizeF(48, 48));
    }

    void withoutADrawingTheBitmapServes() {
        const QImage cursor = SharpImage(panel_images::kHelpCursor, 2.0);
        QCOMPARE(cursor, QImage(panel_images::kHelpCursor));
        QVERIFY(SharpImage(QStringLiteral(":/images/none.png"), 2.0).isNull());
    }

    // The file player's buttons are drawn at the screen's density too: at twice it they hold
    // four times the pixels, and shrunk back they are the plain picture.
    void playerButtonsDrawnForRatioTwo_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("face");
        for (int kind = 0; kind < 4; ++kind)
            for (int face = 0; face < 3; ++face)
                QTest::newRow(qPrintable(QString("%1/%2").arg(kind).arg(face))) << kind << face;
    }
    void playerButtonsDrawnForRatioTwo() {
        QFETCH(int, kind);
        QFETCH(int, face);
        const auto k = static_cast<PlayerButtonKind>(kind);
        const auto f = static_cast<ButtonFace>(face);
        const QImage plain = PlayerButtonPicture(k, f).toImage();
        const QImage sharp = PlayerButtonPicture(k, f, 2.0).toImage();
        QCOMPARE(plain.size(), QSize(kPlayerButtonSize, kPlayerButtonSize));
        QCOMPARE(sharp.size(), plain.size() * 2);
        QCOMPARE(sharp.deviceIndependentSize(), QSizeF(plain.size()));
        const QImage shrunk =
            sharp.scaled(plain.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        QVERIFY2(MeanDifference(shrunk, plain) < 6.0,
                 qPrintable(QString::number(MeanDifference(shrunk, plain))));
    }

    void pixmapsAreRenderedOncePerRatio() {
        const QPixmap first = SharpPixmap(panel_images::kMeterDial, 2.0);
        QCOMPARE(SharpPixmap(panel_images::kMeterDial, 2.0).cacheKey(), first.cacheKey());
        QCOMPARE(SharpPixmap(panel_images::kMeterDial, 1.0).devicePixelRatio(), 1.0);
        QCOMPARE(first.devicePixelRatio(), 2.0);
    }
};

QTEST_MAIN(SharpPictureTest)
#include "sharp_picture_test.moc"
