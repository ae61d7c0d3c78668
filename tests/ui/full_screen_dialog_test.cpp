// The full-screen view: the visible part of the canvas stretched over the whole client area,
// kept live, closed by any key and by a left or right click.

#include <QGuiApplication>
#include <QScreen>
#include <QTest>

#include <functional>

#include "music/key.h"
#include "tests/support/modal_answer.h"
#include "ui/graph/full_screen_dialog.h"
#include "ui/panel/strobe_view.h"

using namespace tonvara;

namespace {

// A canvas whose columns outside [1160, 1960) are black and whose inside is eight 100-pixel
// bands of distinct colours, so every stretched column tells where it came from.
QImage BandedCanvas() {
    QImage canvas(2701, 331, QImage::Format_RGB32);
    canvas.fill(Qt::black);
    for (int band = 0; band < 8; ++band) {
        const QColor colour = QColor::fromHsv(band * 40, 255, 255);
        for (int y = 0; y < canvas.height(); ++y) {
            for (int x = 1160 + 100 * band; x < 1260 + 100 * band; ++x) {
                canvas.setPixelColor(x, y, colour);
            }
        }
    }
    return canvas;
}

QRgb Band(int band) {
    return QColor::fromHsv(band * 40, 255, 255).rgb();
}

}  // namespace

class FullScreenTest : public QObject {
    Q_OBJECT

  private:
    // Runs the dialog modally; while it runs, action gets the open dialog, which it closes.
    int RunModal(FullScreenDialog& dialog, const std::function<void(FullScreenDialog&)>& action) {
        test::ModalAnswer<FullScreenDialog> answer(action);
        const int result = dialog.exec();
        if (!answer.InTime())
            QTest::qFail(qPrintable(answer.Failure()), __FILE__, __LINE__);
        return result;
    }

  private slots:
    void stretchesExactlyTheVisibleColumns() {
        const QImage canvas = BandedCanvas();
        const QImage shown = StretchCanvasPart(canvas, QRect(1160, 0, 800, 331), QSize(1600, 900));
        QCOMPARE(shown.size(), QSize(1600, 900));
        // Each 100-column band covers 200 screen columns; the edges take nothing from the
        // black columns just outside the visible part.
        for (int band = 0; band < 8; ++band) {
            for (int x : {200 * band + 1, 200 * band + 100, 200 * band + 198}) {
                QCOMPARE(shown.pixel(x, 450), Band(band));
            }
        }
        QCOMPARE(shown.pixel(0, 0), Band(0));
        QCOMPARE(shown.pixel(1599, 899), Band(7));
    }

    void shrinkingAverages() {
        // Alternating black and white columns shrunk by half come out grey, not one of them.
        QImage stripes(400, 10, QImage::Format_RGB32);
        for (int x = 0; x < stripes.width(); ++x) {
            for (int y = 0; y < stripes.height(); ++y) {
                stripes.setPixelColor(x, y, x % 2 ? Qt::white : Qt::black);
            }
        }
        const QImage shown = StretchCanvasPart(stripes, stripes.rect(), QSize(200, 10));
        const int grey = qGray(shown.pixel(100, 5));
        QVERIFY2(grey > 96 && grey < 160, qPrintable(QString::number(grey)));
    }

    void beyondTheCanvasIsWhite() {
        // A view taller and wider than the rest of the canvas asks for rows and columns that
        // do not exist.
        QImage canvas(2701, 331, QImage::Format_RGB32);
        canvas.fill(Qt::black);
        const QImage shown = StretchCanvasPart(canvas, QRect(2501, 0, 400, 662), QSize(400, 662));
        QCOMPARE(shown.pixelColor(100, 100), QColor(Qt::black));
        QCOMPARE(shown.pixelColor(300, 100), QColor(Qt::white));
        QCOMPARE(shown.pixelColor(100, 500), QColor(Qt::white));
        QCOMPARE(StretchCanvasPart(canvas, QRect(), QSize(4, 4)).pixelColor(2, 2),
                 QColor(Qt::white));
    }

    // A canvas drawn for a screen of ratio 2, stretched for such a screen: every band keeps
    // its place, and the picture has the device pixels to be sharp there.
    void stretchesAHighDensityCanvas() {
        QImage canvas = BandedCanvas().scaled(2 * 2701, 2 * 331);
        canvas.setDevicePixelRatio(2.0);
        const QImage shown =
            StretchCanvasPart(canvas, QRect(1160, 0, 800, 331), QSize(800, 450), 2.0);
        QCOMPARE(shown.size(), QSize(1600, 900));
        QCOMPARE(shown.devicePixelRatio(), 2.0);
        for (int band = 0; band < 8; ++band) {
            for (int x : {200 * band + 1, 200 * band + 100, 200 * band + 198}) {
                QCOMPARE(shown.pixel(x, 450), Band(band));
            }
        }
        QCOMPARE(shown.pixel(1599, 899), Band(7));
        const QImage edge =
            StretchCanvasPart(canvas, QRect(2501, 0, 400, 662), QSize(400, 662), 2.0);
        QCOMPARE(edge.pixelColor(200, 200), QColor(Qt::black));
        QCOMPARE(edge.pixelColor(600, 200), QColor(Qt::white));
        QCOMPARE(edge.pixelColor(200, 1000), QColor(Qt::white));
    }

    void closesOnAnyKeyOrLeftOrRightClick_data() {
        QTest::addColumn<int>("key");  // 0: a mouse button instead
        QTest::addColumn<int>("button");
        QTest::newRow("escape") << int(Qt::Key_Escape) << 0;
        QTest::newRow("letter") << int(Qt::Key_Q) << 0;
        QTest::newRow("enter") << int(Qt::Key_Return) << 0;
        QTest::newRow("left click") << 0 << int(Qt::LeftButton);
        QTest::newRow("right click") << 0 << int(Qt::RightButton);
    }
    void closesOnAnyKeyOrLeftOrRightClick() {
        QFETCH(int, key);
        QFETCH(int, button);
        const QImage canvas = BandedCanvas();
        FullScreenDialog dialog(canvas, QRect(1160, 0, 800, 331));
        bool openWhileRunning = false;
        const int result = RunModal(dialog, [&](FullScreenDialog& open) {
            openWhileRunning = open.isVisible();
            if (key != 0) {
                QTest::keyClick(&open, Qt::Key(key));
            } else {
                QTest::mouseClick(&open, Qt::MouseButton(button), {}, QPoint(200, 200));
            }
            if (open.isVisible()) {  // still open: end the run so the test can report it
                open.done(42);
            }
        });
        QVERIFY(openWhileRunning);
        QCOMPARE(result, 0);
        QVERIFY(!dialog.isVisible());
    }

    void middleClickKeepsItOpen() {
        const QImage canvas = BandedCanvas();
        FullScreenDialog dialog(canvas, QRect(1160, 0, 800, 331));
        const int result = RunModal(dialog, [](FullScreenDialog& open) {
            QTest::mouseClick(&open, Qt::MiddleButton, {}, QPoint(10, 10));
            open.done(42);
        });
        QCOMPARE(result, 42);
    }

    void fillsTheScreenAndFollowsTheLivePicture() {
        QImage canvas = BandedCanvas();
        FullScreenDialog dialog(canvas, QRect(1160, 0, 800, 331));
        QImage before;
        QImage after;
        QSize size;
        RunModal(dialog, [&](FullScreenDialog& open) {
            size = open.size();
            before = open.grab().toImage();
            // The view composes a new picture into the same surface and asks for a repaint.
            canvas.fill(Qt::darkGreen);
            open.update();
            after = open.grab().toImage();
            open.done(0);
        });
        QVERIFY(dialog.windowState() & Qt::WindowMaximized);
        QCOMPARE(size, QGuiApplication::primaryScreen()->availableGeometry().size());
        QCOMPARE(before.pixel(1, size.height() / 2), Band(0));
        QCOMPARE(before.pixel(size.width() - 2, size.height() / 2), Band(7));
        QCOMPARE(after.pixel(size.width() / 2, size.height() / 2), QColor(Qt::darkGreen).rgb());
    }

    // With the strobe chosen it stands in the top right corner over the graph, follows the
    // readings the view hands on, measured against the setup's reference, and a click on it
    // still closes the view.
    void strobeOverTheGraphFollowsTheReadings() {
        const QImage canvas = BandedCanvas();
        FullScreenDialog dialog(canvas, QRect(1160, 0, 800, 331));
        dialog.ShowStrobe(DegreeReference(440.0, kKeyD), QString());
        int result = -1;
        QRect place;
        double cents = 0.0;
        result = RunModal(dialog, [&](FullScreenDialog& open) {
            place = open.Strobe()->geometry();
            PitchReading reading;
            reading.mode = AnalysisMode::Precision;
            reading.noteIndex = 41;
            reading.deviationCents = -6.0;
            open.TakeReading(reading);
            cents = open.Strobe()->Motion().ShownCents();
            QTest::mouseClick(&open, Qt::LeftButton, {}, place.center());
            if (open.isVisible())
                open.done(42);
        });
        QCOMPARE(result, 0);
        QCOMPARE(cents, -6.0);
        QCOMPARE(place.width(), dialog.height() / 3);
        QVERIFY(place.right() > dialog.width() * 3 / 4);
        QVERIFY(place.top() < dialog.height() / 10);
    }
};

QTEST_MAIN(FullScreenTest)
#include "full_screen_dialog_test.moc"
