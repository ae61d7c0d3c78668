// The control panel brought up when the microphone cannot be opened: the device error is
// shown once, and the panel works on without a pitch reading and with an empty store.
#include <QLabel>
#include <QtTest>
#include <vector>

#include "app/core/ui_loop.h"
#include "app/texts/ui_language.h"
#include "audio/audio_engine.h"
#include "platform/message_sink.h"
#include "platform/virtual_audio_device.h"
#include "tests/support/engine_doors.h"
#include "tests/support/recorded_messages.h"
#include "tests/support/test_context.h"
#include "ui/common/button_image.h"
#include "ui/panel/control_panel.h"

using namespace tonvara;

class ControlPanelNoMicTest : public QObject {
    Q_OBJECT
    VirtualAudioDevices devices_;
    test::TestContext context_;
    test::RecordedMessages& messages_ = context_.messages;
    AudioEngine engine_{devices_, messages_, PostToUiLoop, context_.Setup()};

  private slots:
    void refusedMicrophoneLeavesAWorkingPanel() {
        devices_.FailNextOpen(DeviceDirection::kInput, DeviceError::NoDevice);
        ControlPanel panel(test::PanelAudioOf(engine_), *context_);
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        QCOMPARE(messages_.errors.size(), std::size_t{1});
        QVERIFY(QString::fromStdString(messages_.errors[0]).startsWith("Error = 0x00000002, : "));
        QVERIFY(!engine_.Capture().IsOpen());

        // A second showing does not try again.
        panel.hide();
        panel.show();
        QCOMPARE(messages_.errors.size(), std::size_t{1});

        QTest::mouseClick(panel.PlayButton(), Qt::LeftButton);
        QVERIFY(!engine_.Player().IsOpen());
        QTest::mouseClick(panel.SaveButton(), Qt::LeftButton);
        QCOMPARE(messages_.warnings, std::vector<std::string>{"No data recorded."});
        QTest::mouseClick(panel.OuterStringButton(), Qt::LeftButton);
        QVERIFY(engine_.Player().IsOpen());
        panel.StopAudio();
        QVERIFY(!engine_.Player().IsOpen());
        QCOMPARE(panel.NoteName()->text(), QString("--"));  // nothing was ever heard
    }
};

QTEST_MAIN(ControlPanelNoMicTest)
#include "control_panel_no_mic_test.moc"
