// The player on the real sound server (run inside scripts/with-pulse, whose default source
// hears the default sink): while a file plays the tuner names the file's note instead of the
// microphone's, and what reaches the sink is the file's sound.
#include <QLabel>
#include <QtTest>
#include <cmath>
#include <filesystem>
#include <numbers>
#include <span>
#include <vector>

#include "app/ui_language.h"
#include "app/ui_loop.h"
#include "audio/audio_engine.h"
#include "platform/pulse_audio_device.h"
#include "player/file_play_thread.h"
#include "tests/e2e/monitor_recorder.h"
#include "tests/e2e/tone_in_sink.h"
#include "tests/support/mp3_fixture.h"
#include "tests/support/recorded_messages.h"
#include "tests/support/test_context.h"
#include "ui/control_panel.h"
#include "ui/player_dialog.h"

using namespace tonvara;

namespace {

constexpr double kD4 = 293.665;

std::string TempFile(const char* name) {
    return (std::filesystem::temp_directory_path() / name).string();
}

void Press(PlayerDialog* window, const char* button) {
    QTest::mouseClick(window->findChild<QWidget*>(button), Qt::LeftButton);
}

bool CanPlay(PlayerDialog* window) {
    return window->findChild<QWidget*>("playButton")->isEnabled();
}

// Normalised correlation of two runs of the same length.
double Correlation(std::span<const std::int16_t> a, std::span<const std::int16_t> b) {
    double ab = 0, aa = 0, bb = 0;
    for (std::size_t i = 0; i < b.size(); ++i) {
        ab += double(a[i]) * b[i];
        aa += double(a[i]) * a[i];
        bb += double(b[i]) * b[i];
    }
    return ab / std::sqrt(aa * bb);
}

}  // namespace

class PlayerE2eTest : public QObject {
    Q_OBJECT
    test::TestContext context_;
    test::RecordedMessages& messages_ = context_.messages;
    PulseAudioDevices devices_{messages_, PostToUiLoop};
    AudioEngine engine_{devices_, messages_, PostToUiLoop, context_.Setup()};

  private slots:
    void theTunerFollowsThePlayingFileThenTheMicrophoneAgain() {
        const std::string d4 =
            test::EncodeMp3(TempFile("tonvara_player_e2e_d4.mp3"),
                            test::SineFrames(kD4, 44100, 1, 44100 * 30), 44100, 1);
        QVERIFY2(!d4.empty(), "lame failed");
        ToneInSink microphone(440.0);
        QVERIFY(microphone.Opened());
        ControlPanel panel(engine_, *context_);
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        QVERIFY(engine_.Capture().IsOpen());
        QTRY_COMPARE_WITH_TIMEOUT(panel.NoteName()->text(), QString("A4"), 15000);

        FilePlayThread& thread = engine_.PlayThread();
        QPointer<PlayerDialog> window;
        OpenPlayerWindow(window, thread, *context_, &panel);
        window->OpenFile(QString::fromStdString(d4));
        QTRY_VERIFY_WITH_TIMEOUT(CanPlay(window), 5000);
        Press(window, "playButton");
        QTRY_COMPARE_WITH_TIMEOUT(panel.NoteName()->text(), QString("D4"), 5000);
        QTest::qWait(1000);
        QCOMPARE(panel.NoteName()->text(), QString("D4"));

        Press(window, "pauseButton");
        QTRY_VERIFY(thread.State().paused);
        QTest::qWait(1500);
        QCOMPARE(panel.NoteName()->text(), QString("D4"));
        QVERIFY(engine_.PlayerFeed().FilePlayerActive);

        window->close();
        QTRY_VERIFY(!engine_.PlayerFeed().FilePlayerActive);
        QTRY_COMPARE_WITH_TIMEOUT(panel.NoteName()->text(), QString("A4"), 5000);
        panel.StopAudio();
        QVERIFY(messages_.warnings.empty());
        QVERIFY(messages_.errors.empty());
    }

    void theSinkReceivesTheFilesSound() {
        // D4 with its octave, swelling three times a second, so that no other alignment of
        // the recording matches the file.
        std::vector<std::int16_t> file(44100 * 3);
        for (std::size_t i = 0; i < file.size(); ++i) {
            const double t = double(i) / 44100;
            const double swell = 0.6 + 0.4 * std::sin(2 * std::numbers::pi * 3 * t);
            file[i] = std::int16_t(
                std::lround(9000 * swell * std::sin(2 * std::numbers::pi * kD4 * t) +
                            2000 * std::sin(2 * std::numbers::pi * 2 * kD4 * t + 0.7)));
        }
        const std::string path =
            test::WriteWav16(TempFile("tonvara_player_e2e.wav"), file, 44100, 1);
        const std::string raw = TempFile("tonvara_player_e2e_monitor.raw");

        test::MonitorRecorder recorder(raw);
        QVERIFY(recorder.Started());
        QTest::qWait(500);
        FilePlayerFeed feed;
        FilePlayThread thread(devices_, feed);
        QPointer<PlayerDialog> window;
        OpenPlayerWindow(window, thread, *context_, nullptr);
        window->OpenFile(QString::fromStdString(path));
        QTRY_VERIFY_WITH_TIMEOUT(CanPlay(window), 5000);
        Press(window, "playButton");
        QTRY_VERIFY(thread.State().playing);
        // The end of the clip stops the thread and returns the slider to the start.
        QTRY_VERIFY_WITH_TIMEOUT(!thread.State().playing, 10000);
        // The end is told to the window as a report of its own, which may come a moment later.
        QTRY_COMPARE(window->findChild<QSlider*>("positionSlider")->value(), 0);
        QTest::qWait(300);
        recorder.Stop();
        window->close();

        const std::vector<std::int16_t> heard = test::ReadRawSamples(raw);
        const auto onset = std::find_if(heard.begin(), heard.end(),
                                        [](std::int16_t s) { return std::abs(s) > 1500; });
        QVERIFY(onset != heard.end());
        const std::span<const std::int16_t> sound(&*onset, std::size_t(heard.end() - onset));
        // The server drops the first milliseconds of a stream that starts while its sink runs
        // (paplay loses them too): find where in the file the sound that was heard begins.
        const std::span<const std::int16_t> probe =
            sound.first(std::min<std::size_t>(sound.size(), 22050));
        double best = -1;
        std::size_t lost = 0;
        for (std::size_t k = 0; k < 4410; ++k) {
            const double c = Correlation(probe, std::span(file).subspan(k, probe.size()));
            if (c > best) {
                best = c;
                lost = k;
            }
        }
        QVERIFY2(best > 0.999, qPrintable(QString::number(best)));
        // From there on, the whole rest of the file in order, at the same level. A loaded
        // machine may make the server run dry for a moment: the file then continues after a
        // gap, so each tenth of a second is looked for after the one before.
        std::size_t at = 0;
        int gaps = 0;
        for (std::size_t from = lost; from + 4410 <= file.size(); from += 4410) {
            const std::span<const std::int16_t> piece = std::span(file).subspan(from, 4410);
            std::size_t found = at;
            while (found + piece.size() <= sound.size() &&
                   Correlation(sound.subspan(found, piece.size()), piece) < 0.999) {
                ++found;
            }
            QVERIFY2(
                found + piece.size() <= sound.size(),
                qPrintable(QString("the file's sound from sample %1 was not heard").arg(from)));
            gaps += found != at;
            double heardEnergy = 0, fileEnergy = 0;
            for (std::size_t i = 0; i < piece.size(); ++i) {
                heardEnergy += double(sound[found + i]) * sound[found + i];
                fileEnergy += double(piece[i]) * piece[i];
            }
            QVERIFY(std::abs(std::sqrt(heardEnergy / fileEnergy) - 1.0) < 0.05);
            at = found + piece.size();
        }
        qInfo() << "heard from file sample" << lost << "with" << gaps << "gaps";
    }
};

QTEST_MAIN(PlayerE2eTest)
#include "player_e2e_test.moc"
