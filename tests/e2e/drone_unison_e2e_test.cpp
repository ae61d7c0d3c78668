// The window with the drone on, through loudspeakers: on the private sound server the control
// bar's Drone button sounds "1" of 1 = D in octave 4 into the sink, whose monitor is what
// capture hears, as a microphone hears the loudspeakers. Over the drone the server then plays
// D4 8 cents sharp, and the precision analysis's meter shows 8 cents, not the drone's 0 nor a
// mixture of the two, in every reading of the note's steady part.
#include <QPushButton>
#include <QtTest>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

#include "app/core/practice_settings.h"
#include "app/core/settings.h"
#include "app/core/ui_notice_loop.h"
#include "audio/audio_engine.h"
#include "music/note_table.h"
#include "platform/pulse_audio_device.h"
#include "tests/e2e/sample_in_sink.h"
#include "tests/support/engine_doors.h"
#include "tests/support/test_context.h"
#include "ui/graph/control_bar.h"
#include "ui/graph/graph_view.h"
#include "ui/panel/control_panel.h"

using namespace tonvara;

namespace {

constexpr MusicKey kKeyOfD{2};
constexpr int kD4 = 41;
constexpr double kSharpCents = 8.0;

}  // namespace

class DroneUnisonE2eTest : public QObject {
    Q_OBJECT

  private slots:
    void ANoteEightCentsSharpOfTheDroneReadsEightCents() {
        test::TestContext context(UiLanguage::English, [](ProfileStore& store) {
            WriteAnalysisMode(AnalysisMode::Precision, store);
            WriteMusicKey(kKeyOfD, store);
            WriteDroneChoice({.source = DroneSource::Tonic, .octave = 4, .volumePercent = 60},
                             store);
        });
        UiNoticeLoop notices;
        PulseAudioDevices devices(context.messages);
        AudioEngine engine(devices, context.messages, notices.Executor(), context.Setup());
        ControlPanel panel(test::PanelAudioOf(engine), *context);
        GraphView graph(test::GraphAudioOf(engine), *context);
        graph.resize(800, 400);
        panel.show();
        graph.show();
        QVERIFY(QTest::qWaitForWindowExposed(&graph));
        QVERIFY2(engine.Capture().IsOpen(),
                 context.messages.errors.empty() ? "" : context.messages.errors[0].c_str());

        // The bar drops down at the graph's top edge; its Drone button starts the drone.
        QTest::mouseMove(graph.viewport(), QPoint(300, 120));
        QTest::mouseMove(graph.viewport(), QPoint(300, 9));
        QVERIFY(graph.Bar() != nullptr);
        QTest::mouseClick(graph.Bar()->findChild<QPushButton*>("droneButton"), Qt::LeftButton);
        // The drone alone for two seconds, as a player tunes in before playing: the meter reads
        // the drone itself.
        QTest::qWait(2000);
        QVERIFY(panel.Display().Meter().hasPitch);
        QVERIFY2(std::abs(panel.Display().Meter().cents) < 1.0,
                 qPrintable(QString::number(panel.Display().Meter().cents)));

        const double hz = NoteTable().NoteFrequency(kD4) * std::exp2(kSharpCents / 1200.0);
        const test::SampleInSink note(std::vector<test::PlayedNote>{{.hz = hz, .seconds = 3.0}});
        QVERIFY(note.Play());
        // From half a second into the note, when the window holds nothing else, to half a
        // second before its end.
        QTest::qWait(700);
        std::vector<double> shown;
        std::uint64_t pass = panel.ShownPass();
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(1600);
        while (std::chrono::steady_clock::now() < until) {
            QTest::qWait(10);
            if (panel.ShownPass() == pass)
                continue;
            pass = panel.ShownPass();
            const MeterReading meter = panel.Display().Meter();
            shown.push_back(meter.hasPitch ? meter.cents : 1000.0);
        }
        QVERIFY2(shown.size() > 20, qPrintable(QString::number(shown.size())));
        const auto [lowest, highest] = std::minmax_element(shown.begin(), shown.end());
        QVERIFY2(
            *lowest >= kSharpCents - 1.0 && *highest <= kSharpCents + 1.0,
            qPrintable(
                QString("%1 .. %2 over %3 readings").arg(*lowest).arg(*highest).arg(shown.size())));
        QVERIFY(context.messages.errors.empty());
        panel.StopAudio();
        engine.Stop();
        QCoreApplication::processEvents();
    }
};

QTEST_MAIN(DroneUnisonE2eTest)
#include "drone_unison_e2e_test.moc"
