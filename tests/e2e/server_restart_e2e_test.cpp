// The sound server killed and started again under the running control panel: the open-string
// tone sounds into the server's sink and capture hears it from the sink's monitor. While the
// server is away the panel shows no reading and says so once; when it is back, capture and the
// tone's stream come back by themselves within two seconds and the tone is read again.
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QtTest>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "app/core/ui_notice_loop.h"
#include "app/texts/ui_language.h"
#include "audio/audio_engine.h"
#include "platform/message_sink.h"
#include "platform/pulse_audio_device.h"
#include "tests/e2e/private_server.h"
#include "tests/support/engine_doors.h"
#include "tests/support/recorded_messages.h"
#include "tests/support/test_context.h"
#include "tests/support/test_signals.h"
#include "tests/support/wav_bytes.h"
#include "ui/common/button_image.h"
#include "ui/panel/control_panel.h"

using namespace tonvara;

class ServerRestartE2eTest : public QObject {
    Q_OBJECT

  private slots:
    void panelRecoversFromAServerRestart() {
        test::PrivateServer server;
        QVERIFY(server.Running());
        ::setenv("PULSE_SERVER", server.Address().c_str(), 1);
        test::TestContext context;
        const test::RecordedMessages& messages = context.messages;
        {
            UiNoticeLoop notices;  // as the program carries device notices to the UI thread
            PulseAudioDevices devices(context.messages);
            AudioEngine engine(devices, context.messages, notices.Executor(), context.Setup());
            ControlPanel panel(test::PanelAudioOf(engine), *context);
            panel.show();
            QVERIFY(QTest::qWaitForWindowExposed(&panel));
            QVERIFY2(engine.Capture().IsOpen(),
                     messages.errors.empty() ? "" : messages.errors[0].c_str());
            QTest::mouseClick(panel.InnerStringButton(), Qt::LeftButton);
            QVERIFY(engine.Player().IsOpen());
            QTRY_COMPARE_WITH_TIMEOUT(panel.NoteName()->text(), QString("D4"), 5000);

            server.Kill();
            QTRY_COMPARE_WITH_TIMEOUT(panel.NoteName()->text(), QString("--"), 1500);
            QCOMPARE(panel.NoteName()->palette().color(QPalette::WindowText),
                     QColor(128, 128, 128));
            QTest::qWait(2500);  // two more tries while the server is away
            QCOMPARE(messages.errors.size(), std::size_t{1});
            QCOMPARE(
                messages.errors[0],
                std::string("Error = 0x0000000d, : The connection to the sound server was lost."));
            QCOMPARE(panel.NoteName()->text(), QString("--"));

            server.Start();
            QTRY_COMPARE_WITH_TIMEOUT(server.ClientStreams("source-outputs"), 1, 2000);
            QTRY_COMPARE_WITH_TIMEOUT(server.ClientStreams("sink-inputs"), 1, 2000);
            QVERIFY(engine.Player().IsOpen());
            QTRY_COMPARE_WITH_TIMEOUT(panel.NoteName()->text(), QString("D4"), 5000);
            QCOMPARE(messages.errors.size(), std::size_t{1});

            panel.StopAudio();
            engine.Stop();
            // The notices of the stop read the engine's buffers: they run while it is there.
            QCoreApplication::processEvents();
        }
    }

    // The file player under the same restart: its stream comes back by itself, the file plays
    // on from about where it was, and the engine's once-a-second check is all it needs.
    void filePlayerPlaysOnAfterAServerRestart() {
        test::PrivateServer server;
        QVERIFY(server.Running());
        ::setenv("PULSE_SERVER", server.Address().c_str(), 1);
        const std::vector<std::int16_t> tone = test::SineSamples(440.0, 20 * 44100, 8000);
        const std::string path =
            test::WriteFile(QDir::tempPath().toStdString() + "/server_restart_player.wav",
                            test::WavBytes()
                                .RiffHeader()
                                .Format(1, 1, 44100, 16, 2)
                                .Data(test::Pcm16(tone))
                                .Done());
        test::TestContext context;
        {
            UiNoticeLoop notices;
            PulseAudioDevices devices(context.messages);
            AudioEngine engine(devices, context.messages, notices.Executor(), context.Setup());
            FilePlayThread& player = engine.PlayThread();
            // Reports arrive on the playback thread.
            std::atomic<std::uint64_t> position{0};
            std::atomic<int> positionReports{0};
            auto channel = std::make_shared<PlayerReportChannel>([&](FilePlayReport r) {
                if (r.kind == FilePlayReport::Kind::kPosition) {
                    position = r.position;
                    ++positionReports;
                }
            });
            player.Start();
            player.Open(path, channel);
            QTRY_VERIFY_WITH_TIMEOUT(player.State().HasFile(), 2000);
            player.Play(0);
            QTRY_COMPARE_WITH_TIMEOUT(server.ClientStreams("sink-inputs"), 1, 2000);
            QTest::qWait(1500);
            int before = positionReports;
            player.Query();
            QTRY_VERIFY_WITH_TIMEOUT(positionReports > before, 2000);
            const std::uint64_t heardBeforeLoss = position;
            QVERIFY(heardBeforeLoss > 0);

            server.Kill();
            QTest::qWait(300);
            engine.KeepConnected();
            QTRY_VERIFY_WITH_TIMEOUT(!player.State().playing, 2000);
            server.Start();
            for (int i = 0; i < 5 && !player.State().playing; ++i) {
                QTest::qWait(500);
                engine.KeepConnected();
            }
            QVERIFY(player.State().playing);
            QTRY_COMPARE_WITH_TIMEOUT(server.ClientStreams("sink-inputs"), 1, 2000);
            before = positionReports;
            player.Query();
            QTRY_VERIFY_WITH_TIMEOUT(positionReports > before, 2000);
            // Played on from where the stream was lost, not from the start.
            QVERIFY2(position >= heardBeforeLoss,
                     QByteArray::number(qulonglong(position.load())) + " < " +
                         QByteArray::number(qulonglong(heardBeforeLoss)));

            player.Quit();
            engine.Stop();
            QCoreApplication::processEvents();
        }
    }
};

QTEST_MAIN(ServerRestartE2eTest)
#include "server_restart_e2e_test.moc"
