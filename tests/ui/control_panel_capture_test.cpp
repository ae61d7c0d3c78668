// The control panel brought up with the program's audio engine on virtual devices: a D4 tone
// reaching the "microphone" ends up as the note name and the meter's needle.
#include <QLabel>
#include <QtTest>
#include <cmath>
#include <numbers>
#include <vector>

#include "app/ui_language.h"
#include "app/ui_loop.h"
#include "audio/audio_engine.h"
#include "platform/message_sink.h"
#include "platform/virtual_audio_device.h"
#include "tests/support/recorded_messages.h"
#include "tests/support/test_context.h"
#include "ui/control_panel.h"
#include "ui/tuning_meter.h"

using namespace tonvara;

namespace {

// A bowed-string-like D4: 293.665 Hz with its second and third harmonics.
std::vector<std::int16_t> D4Tone(std::size_t count) {
    std::vector<std::int16_t> samples(count);
    const double w = 2.0 * std::numbers::pi * 293.665 / 44100.0;
    for (std::size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i);
        samples[i] =
            static_cast<std::int16_t>(12000.0 * (0.6 * std::sin(w * t) + 0.3 * std::sin(2 * w * t) +
                                                 0.1 * std::sin(3 * w * t)));
    }
    return samples;
}

}  // namespace

class ControlPanelCaptureTest : public QObject {
    Q_OBJECT
    VirtualAudioDevices devices_;
    test::TestContext context_;
    test::RecordedMessages& messages_ = context_.messages;
    AudioEngine engine_{devices_, messages_, PostToUiLoop};

  private slots:
    void d4ToneShowsD4InGreenWithTheNeedleUpright() {
        ControlPanel panel(engine_, *context_);
        panel.resize(215, 480);
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        VirtualAudioInput* mic = devices_.LastInput();
        QVERIFY(mic);
        QVERIFY(mic->IsStarted());
        QVERIFY(engine_.Capture().IsOpen());
        QVERIFY(messages_.errors.empty());

        const std::vector<std::int16_t> tone = D4Tone(kBlockSamples * 8);
        for (int block = 0; block < 8; ++block) {
            const std::uint64_t passes = engine_.Analyzer().PassCount();
            QCOMPARE(mic->Inject(tone.data() + block * kBlockSamples, kBlockSamples),
                     std::size_t(kBlockSamples));
            // The notice runs on the UI loop; the analysis follows on its worker.
            QTRY_VERIFY_WITH_TIMEOUT(engine_.Analyzer().PassCount() > passes, 5000);
            QTest::qWait(20);
        }
        QCOMPARE(panel.NoteName()->text(), QString("D4"));
        QCOMPARE(panel.NoteName()->palette().color(QPalette::WindowText), QColor(0, 128, 0));
        QVERIFY(std::abs(engine_.Analyzer().ReadPitchReading().deviationCents) < 5.0);
        QVERIFY2(std::abs(panel.Meter()->SmoothedDeviation()) < 5.0,
                 qPrintable(QString::number(panel.Meter()->SmoothedDeviation())));
        // The recording store took the microphone blocks too.
        QCOMPARE(engine_.Store().Count(), 8);

        panel.StopAudio();
        QVERIFY(!engine_.Capture().IsOpen());
        panel.StopAudio();  // a second stop does nothing
    }
};

QTEST_MAIN(ControlPanelCaptureTest)
#include "control_panel_capture_test.moc"
