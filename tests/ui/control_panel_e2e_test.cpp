// The control panel on the real sound server (run inside scripts/with-pulse, whose default
// source hears the default sink): the D4 button's tone comes back through the microphone and
// the panel names it.
#include <QLabel>
#include <QtTest>
#include <cmath>
#include <vector>

#include "app/core/ui_notice_loop.h"
#include "app/texts/ui_language.h"
#include "audio/audio_engine.h"
#include "platform/message_sink.h"
#include "platform/pulse_audio_device.h"
#include "tests/support/engine_doors.h"
#include "tests/support/recorded_messages.h"
#include "tests/support/test_context.h"
#include "ui/common/button_image.h"
#include "ui/panel/control_panel.h"
#include "ui/panel/tuning_meter.h"

using namespace tonvara;

class ControlPanelE2eTest : public QObject {
    Q_OBJECT
    test::TestContext context_;
    test::RecordedMessages& messages_ = context_.messages;
    UiNoticeLoop notices_;  // the program's own way for device notices to the UI thread
    PulseAudioDevices devices_{messages_};
    AudioEngine engine_{devices_, messages_, notices_.Executor(), context_.Setup()};

  private slots:
    void innerStringToneIsHeardAsD4() {
        ControlPanel panel(test::PanelAudioOf(engine_), *context_);
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        QVERIFY2(engine_.Capture().IsOpen(),
                 messages_.errors.empty() ? "" : messages_.errors[0].c_str());

        QTest::mouseClick(panel.InnerStringButton(), Qt::LeftButton);
        QVERIFY(engine_.Player().IsOpen());
        QTRY_COMPARE_WITH_TIMEOUT(panel.NoteName()->text(), QString("D4"), 15000);
        // Once the tone has settled the reading stays in tune.
        QTRY_VERIFY_WITH_TIMEOUT(
            std::abs(engine_.Analyzer().ReadPitchReading().deviationCents) < 5.0, 5000);
        QTest::qWait(1500);
        QCOMPARE(panel.NoteName()->text(), QString("D4"));
        QCOMPARE(panel.NoteName()->palette().color(QPalette::WindowText), QColor(0, 128, 0));
        QVERIFY(std::abs(panel.Meter()->SmoothedDeviation()) < 5.0);

        QTest::mouseClick(panel.InnerStringButton(), Qt::LeftButton);
        QVERIFY(!engine_.Player().IsOpen());
        panel.StopAudio();
        QVERIFY(!engine_.Capture().IsOpen());
        QVERIFY(messages_.errors.empty());
    }
};

QTEST_MAIN(ControlPanelE2eTest)
#include "control_panel_e2e_test.moc"
