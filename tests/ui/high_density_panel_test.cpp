// The control panel on a screen of device pixel ratio 2 (the test runs with QT_SCALE_FACTOR=2):
// its pictures are drawn from their renders for that ratio, pixel for pixel, and laid out in
// device-independent pixels as on a plain screen.
#include <QTemporaryDir>
#include <QtTest>
#include <optional>

#include "app/core/profile_store.h"
#include "audio/audio_engine.h"
#include "platform/virtual_audio_device.h"
#include "tests/support/engine_doors.h"
#include "tests/support/test_context.h"
#include "ui/common/panel_resources.h"
#include "ui/panel/control_panel.h"
#include "ui/panel/tuning_meter.h"

using namespace tonvara;

class HighDensityPanelTest : public QObject {
    Q_OBJECT

    VirtualAudioDevices devices_;
    test::TestContext context_;

  private slots:
    void meterShowsTheDialRenderedForTheRatio() {
        TuningMeter meter;
        meter.resize(211, 211);
        meter.SetReadingSource([] { return MeterReading{}; });
        const QImage shown = meter.grab().toImage();
        QCOMPARE(shown.devicePixelRatio(), 2.0);
        QCOMPARE(shown.size(), QSize(422, 422));
        // The dial's top-left corner, screw and all, well clear of the needle and the text.
        const QImage dial = LoadPanelImage(panel_images::kMeterDial, 2.0);
        const QRect corner(0, 0, 60, 60);
        QCOMPARE(shown.copy(corner.translated(10, 10)).convertToFormat(QImage::Format_RGB32),
                 dial.copy(corner).convertToFormat(QImage::Format_RGB32));
    }

    void backgroundTilesWithoutGaps() {
        PanelHooks hooks;
        hooks.startAudio = [](ControlPanel&) {};
        AudioEngine engine(
            devices_, context_.messages, [](std::function<void()>) {}, context_.Setup());
        ControlPanel panel(test::PanelAudioOf(engine), *context_, nullptr, std::move(hooks));
        panel.resize(215, 480);
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        const QImage shown = panel.grab().toImage();
        QCOMPARE(shown.devicePixelRatio(), 2.0);
        // The 64-pixel tile repeats across the panel, between the two rows of buttons.
        for (int y = 2 * 370; y < 2 * 415; y += 7) {
            for (int x = 0; x < 2 * 64; x += 5) {
                QCOMPARE(shown.pixel(x + 2 * 64, y), shown.pixel(x, y));
                QCOMPARE(shown.pixel(x + 2 * 128, y), shown.pixel(x, y));
            }
        }
    }
};

QTEST_MAIN(HighDensityPanelTest)
#include "high_density_panel_test.moc"
