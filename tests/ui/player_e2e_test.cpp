// The player on the real sound server (run inside scripts/with-pulse, whose default source
// hears the default sink): while a file plays the tuner names the file's note instead of the
// microphone's, and what reaches the sink is the file's sound.
#include <QLabel>
#include <QSlider>
#include <QSpinBox>
#include <QtTest>
#include <array>
#include <cmath>
#include <filesystem>
#include <numbers>
#include <span>
#include <vector>

#include "app/core/ui_loop.h"
#include "app/texts/ui_language.h"
#include "audio/audio_engine.h"
#include "platform/pulse_audio_device.h"
#include "player/file_play_thread.h"
#include "tests/e2e/monitor_recorder.h"
#include "tests/e2e/tone_in_sink.h"
#include "tests/player/playback_fixture.h"
#include "tests/support/engine_doors.h"
#include "tests/support/mp3_fixture.h"
#include "tests/support/recorded_messages.h"
#include "tests/support/test_context.h"
#include "tests/support/test_signals.h"
#include "tests/support/tone_measure.h"
#include "ui/panel/control_panel.h"
#include "ui/tools/player_dialog.h"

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
        ControlPanel panel(test::PanelAudioOf(engine_), *context_);
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        QVERIFY(engine_.Capture().IsOpen());
        QTRY_COMPARE_WITH_TIMEOUT(panel.NoteName()->text(), QString("A4"), 15000);

        FilePlayThread& thread = engine_.PlayThread();
        QPointer<PlayerDialog> window;
        OpenPlayerWindow(window, thread, engine_.Listening(), *context_, &panel);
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
        QVERIFY(engine_.PlayerFeed().active);

        window->close();
        QTRY_VERIFY(!engine_.PlayerFeed().active);
        QTRY_COMPARE_WITH_TIMEOUT(panel.NoteName()->text(), QString("A4"), 5000);
        panel.StopAudio();
        QVERIFY(messages_.warnings.empty());
        QVERIFY(messages_.errors.empty());
    }

    void theSinkReceivesTheFilesSound() {
        // D4 with its octave, swelling three times a second, so that no other alignment of
        // the recording matches the file.
        const std::vector<test::Partial> partials = {{1, 9000, 0.0}, {2, 2000, 0.7}};
        const std::vector<std::int16_t> file =
            test::Swelling(test::Tone(kD4, 44100 * 3, partials), 3.0, 0.4);
        const std::string path =
            test::WriteWav16(TempFile("tonvara_player_e2e.wav"), file, 44100, 1);
        const std::string raw = TempFile("tonvara_player_e2e_monitor.raw");

        test::MonitorRecorder recorder(raw);
        QVERIFY(recorder.Started());
        QTest::qWait(500);
        FilePlayerFeed feed;
        FilePlayThread thread(devices_, feed);
        QPointer<PlayerDialog> window;
        OpenPlayerWindow(window, thread, engine_.Listening(), *context_, nullptr);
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

    // Four notes of 0.4 s (D4, E4, F#4, A4) played at 75 % with a loop over the second and
    // third, set with the window's A and B: the sink receives D4 once, then E4 and F#4 again and
    // again, each 0.53 s long and at its own pitch within a cent.
    void aLoopAtThreeQuarterTempoRepeatsAtItsPitch() {
        const std::array<double, 4> notes{kD4, 329.628, 369.994, 440.0};
        const std::vector<test::Partial> sine = test::Harmonics({9000});
        const std::vector<std::int16_t> file = test::MovingTone(
            [&](double t) { return notes[std::min<std::size_t>(3, std::size_t(t / 0.4))]; },
            [](double) { return 0.0; }, 44100 * 16 / 10, sine);
        // Named for this process: another checkout may run the same test meanwhile.
        const std::string own = "tonvara_player_e2e_loop_" + std::to_string(::getpid());
        const std::string path = test::WriteWav16(TempFile((own + ".wav").c_str()), file, 44100, 1);
        const std::string raw = TempFile((own + ".raw").c_str());

        FilePlayerFeed feed;
        FilePlayThread thread(devices_, feed);
        QPointer<PlayerDialog> window;
        OpenPlayerWindow(window, thread, engine_.Listening(), *context_, nullptr);
        window->OpenFile(QString::fromStdString(path));
        QTRY_VERIFY_WITH_TIMEOUT(CanPlay(window), 5000);
        auto* slider = window->findChild<QSlider*>("positionSlider");
        slider->setValue(44100 * 4 / 10 * 2);  // bytes: A at 0.4 s
        Press(window, "markAButton");
        slider->setValue(44100 * 12 / 10 * 2);  // B at 1.2 s
        Press(window, "markBButton");
        window->findChild<QSpinBox*>("tempoBox")->setValue(75);
        slider->setValue(0);

        test::MonitorRecorder recorder(raw);
        QVERIFY(recorder.Started());
        QTest::qWait(500);
        Press(window, "playButton");
        QTRY_VERIFY(thread.State().playing);
        QTest::qWait(4500);
        recorder.Stop();
        window->close();

        // The notes heard, one per 20 ms, by the period of the sound there.
        const std::vector<std::int16_t> heard = test::ReadRawSamples(raw);
        std::vector<int> sequence;  // note index per 20 ms, -1 for none
        for (std::size_t at = 0; at + 882 <= heard.size(); at += 882) {
            const std::vector<std::int16_t> piece(heard.begin() + at, heard.begin() + at + 882);
            const double hz = test::MedianPeriodHz(piece, 44100);
            int note = -1;
            for (std::size_t n = 0; n < notes.size(); ++n) {
                if (hz > 0 && std::abs(test::Cents(hz, notes[n])) < 20) {
                    note = int(n);
                }
            }
            sequence.push_back(note);
        }
        // Runs of the same note, at least 0.1 s long.
        std::vector<std::pair<int, int>> runs;  // note, frames of 20 ms
        for (int note : sequence) {
            if (!runs.empty() && runs.back().first == note) {
                ++runs.back().second;
            } else {
                runs.push_back({note, 1});
            }
        }
        std::erase_if(runs, [](const auto& run) { return run.first < 0 || run.second < 5; });
        QVERIFY(runs.size() >= 7);
        QCOMPARE(runs[0].first, 0);
        for (std::size_t r = 1; r < runs.size(); ++r) {
            QCOMPARE(runs[r].first, r % 2 == 1 ? 1 : 2);
            if (r + 1 < runs.size()) {  // the last run is cut off by the recording's end
                QVERIFY2(
                    std::abs(runs[r].second * 0.02 - 0.4 / 0.75) <= 0.045,
                    qPrintable(QString("run %1 lasts %2 s").arg(r).arg(runs[r].second * 0.02)));
            }
        }
        // Each note's pitch over the whole recording, within a cent.
        for (int n : {1, 2}) {
            std::vector<std::int16_t> all;
            for (std::size_t i = 1; i + 1 < sequence.size(); ++i) {
                if (sequence[i - 1] == n && sequence[i] == n && sequence[i + 1] == n) {
                    all.insert(all.end(), heard.begin() + i * 882, heard.begin() + (i + 1) * 882);
                }
            }
            const double cents = test::Cents(test::MedianPeriodHz(all, 44100), notes[n]);
            qInfo() << "note" << n << "heard" << cents << "cents off in" << runs.size() << "runs";
            QVERIFY2(std::abs(cents) < 1.0, qPrintable(QString::number(cents)));
        }
    }
};

QTEST_MAIN(PlayerE2eTest)
#include "player_e2e_test.moc"
