// The parameter and level dialogs on the private sound server of scripts/with-pulse, given a
// second capture source for the test: a null sink "tsink2" whose monitor is remapped as "vmic2"
// ("Clip-on"), so each source hears only what is played into its own sink.
#include <QComboBox>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QProcess>
#include <QtTest>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <vector>

#include "app/core/ui_loop.h"
#include "app/texts/ui_language.h"
#include "audio/audio_options.h"
#include "audio/microphone_capture.h"
#include "platform/pulse_audio_device.h"
#include "tests/e2e/tone_in_sink.h"
#include "tests/support/recorded_messages.h"
#include "ui/common/level_slider.h"
#include "ui/tools/mic_volume_dialog.h"
#include "ui/tools/parameter_dialog.h"

using namespace tonvara;

namespace {

QString Pactl(const QStringList& arguments) {
    QProcess pactl;
    pactl.start(QStringLiteral("pactl"), arguments);
    pactl.waitForFinished(10000);
    return QString::fromUtf8(pactl.readAllStandardOutput()).trimmed();
}

// The server's volume of a source on the 0 ... 65535 scale of the level dialog.
int SourceLevel(const char* source) {
    // "Volume: front-left: 19661 /  30% / ..." -- the first number is on the server's scale.
    const QString shown = Pactl({"get-source-volume", source});
    const QString value = shown.section(':', 2).section('/', 0, 0).trimmed();
    return static_cast<int>(std::lround(value.toDouble() * 65535.0 / 65536.0));
}

// A tone played into one sink of the server for as long as the object lives.
class ToneInto {
  public:
    ToneInto(const char* sink, double hz) {
        // Playback streams without a sink of their own go to PULSE_SINK, read when they connect.
        setenv("PULSE_SINK", sink, 1);
        tone_.emplace(hz);
        unsetenv("PULSE_SINK");
    }
    bool Opened() const { return tone_->Opened(); }

  private:
    std::optional<ToneInSink> tone_;
};

double Rms(std::span<const std::int16_t> block) {
    double sum = 0.0;
    for (const std::int16_t s : block) {
        sum += static_cast<double>(s) * s;
    }
    return std::sqrt(sum / static_cast<double>(block.size()));
}

}  // namespace

class DialogsE2eTest : public QObject {
    Q_OBJECT

    test::RecordedMessages messages_;
    PulseAudioDevices devices_{messages_};
    QStringList modules_;
    QProcess keepClock_;

  private slots:
    void initTestCase() {
        modules_ << Pactl({"load-module", "module-null-sink", "sink_name=tsink2"});
        modules_ << Pactl({"load-module", "module-remap-source", "master=tsink2.monitor",
                           "source_name=vmic2", "source_properties=device.description=Clip-on"});
        // An idle null sink's monitor delivers late and in bursts; a quiet stream keeps its
        // clock running, as the test server does for its own sink.
        keepClock_.setStandardInputFile(QStringLiteral("/dev/zero"));
        keepClock_.start(QStringLiteral("pacat"),
                         {"-d", "tsink2", "--latency-msec=20", "--format=s16le", "--rate=44100",
                          "--channels=1"});
        QVERIFY(keepClock_.waitForStarted());
        Pactl({"set-source-volume", "vmic", "100%"});
        Pactl({"set-source-volume", "vmic2", "30%"});
        QTest::qWait(2200);
    }

    void cleanupTestCase() {
        keepClock_.kill();
        keepClock_.waitForFinished();
        // Other tests on this server expect its one capture source at full level.
        for (auto module = modules_.crbegin(); module != modules_.crend(); ++module) {
            Pactl({"unload-module", *module});
        }
        Pactl({"set-source-volume", "vmic", "100%"});
    }

    void levelDialogListsBothSourcesAndSetsTheChosenOne() {
        MicVolumeDialog dialog(devices_.CreateMixer(), UiLanguage::English);
        dialog.show();
        QComboBox* box = dialog.DeviceBox();
        QCOMPARE(box->count(), 2);
        QCOMPARE(box->itemText(0), QString("Remapped Monitor of Null Output"));
        QCOMPARE(box->itemText(1), QString("Clip-on"));
        QCOMPARE(dialog.Slider()->value(), 65535);

        box->setCurrentIndex(1);
        QVERIFY(std::abs(dialog.Slider()->value() - SourceLevel("vmic2")) <= 1);
        QVERIFY(std::abs(dialog.Slider()->value() - 19661) <= 1);

        LevelSlider* slider = dialog.Slider();
        const auto send = [slider](QEvent::Type type, int level, Qt::MouseButtons held) {
            const QPointF at(slider->PositionOf(level), slider->height() / 2.0);
            QMouseEvent event(type, at, slider->mapToGlobal(at), Qt::LeftButton, held,
                              Qt::NoModifier);
            QApplication::sendEvent(slider, &event);
        };
        send(QEvent::MouseButtonPress, 19661, Qt::LeftButton);
        send(QEvent::MouseMove, 45000, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, 45000, Qt::NoButton);
        QVERIFY(std::abs(SourceLevel("vmic2") - slider->value()) <= 1);
        QVERIFY(std::abs(slider->value() - 45000) < 1000);
        QCOMPARE(SourceLevel("vmic"), 65535);
    }

    // Without a chosen input the dialog shows the server's default source, not the first one.
    void levelDialogOpensOnTheServersDefaultSourceOrTheChosenInput() {
        const QString before = Pactl({"get-default-source"}).trimmed();
        Pactl({"set-default-source", "vmic2"});
        const int onDefault = MicVolumeDialog(devices_.CreateMixer(), UiLanguage::English)
                                  .DeviceBox()
                                  ->currentIndex();
        Pactl({"set-default-source", before});
        QCOMPARE(onDefault, 1);
        QCOMPARE(MicVolumeDialog(devices_.CreateMixer(), UiLanguage::English, {"vmic2", {}})
                     .DeviceBox()
                     ->currentIndex(),
                 1);
        QCOMPARE(MicVolumeDialog(devices_.CreateMixer(), UiLanguage::English)
                     .DeviceBox()
                     ->currentIndex(),
                 0);
    }

    void aVolumeChangedWithPactlShowsOnTheSliderWithinARefresh() {
        MicVolumeDialog dialog(devices_.CreateMixer(), UiLanguage::English);
        dialog.show();
        dialog.DeviceBox()->setCurrentIndex(1);
        qint64 slowest = 0;
        for (const int percent : {20, 55, 80}) {
            Pactl({"set-source-volume", "vmic2", QString("%1%").arg(percent)});
            const int level = SourceLevel("vmic2");
            QElapsedTimer shown;
            shown.start();
            QTRY_VERIFY_WITH_TIMEOUT(std::abs(dialog.Slider()->value() - level) <= 1, 2000);
            slowest = std::max(slowest, shown.elapsed());
        }
        qInfo("slowest change reached the slider %lld ms after pactl returned", slowest);
    }

    void captureOnTheChosenInputHearsOnlyItsOwnSink() {
        Pactl({"set-source-volume", "vmic2", "100%"});
        std::vector<double> heard;
        MicrophoneCapture capture(devices_, messages_, PostToUiLoop,
                                  [&heard](std::span<const std::int16_t, kFragmentSamples> fragment,
                                           bool) { heard.push_back(Rms(fragment)); });
        capture.Init();
        QVERIFY(capture.OpenCapture().ok());

        AudioOptions options;
        PlayerSetup setup;
        ParameterHooks hooks;
        hooks.selectInput = [&](const std::string& name) {
            options.inputDevice = name;
            capture.ReopenCapture(name);
        };
        {
            ParameterDialog dialog(setup, options, devices_, hooks, UiLanguage::English);
            QCOMPARE(dialog.InputBox()->itemText(2), QString("Clip-on"));
            dialog.InputBox()->setCurrentIndex(2);
            dialog.accept();
        }
        QCOMPARE(options.inputDevice, std::string("vmic2"));
        QCOMPARE(capture.SourceName(), std::string("vmic2"));
        QVERIFY(capture.IsOpen());

        // Fragments after the first few, once the tone has filled them.
        const auto listen = [&heard](const char* sink) {
            ToneInto tone(sink, 440.0);
            if (!tone.Opened()) {
                qFatal("cannot play into %s", sink);
            }
            heard.clear();
            QTest::qWait(2500);
            return std::vector<double>(heard.begin() + std::min<std::size_t>(8, heard.size()),
                                       heard.end());
        };
        const std::vector<double> fromOwnSink = listen("tsink2");
        const std::vector<double> fromOtherSink = listen("tsink");
        capture.CloseCapture();
        QVERIFY2(fromOwnSink.size() >= 5, qPrintable(QString::number(fromOwnSink.size())));
        QVERIFY2(fromOtherSink.size() >= 5, qPrintable(QString::number(fromOtherSink.size())));
        qInfo("RMS from its own sink %.0f ... %.0f, from the other sink up to %.1f",
              *std::min_element(fromOwnSink.begin(), fromOwnSink.end()),
              *std::max_element(fromOwnSink.begin(), fromOwnSink.end()),
              *std::max_element(fromOtherSink.begin(), fromOtherSink.end()));
        // The tone's amplitude is 12000, its RMS about 8500 (at the remap's full level).
        for (const double rms : fromOwnSink) {
            QVERIFY2(rms > 3000.0, qPrintable(QString::number(rms)));
        }
        for (const double rms : fromOtherSink) {
            QVERIFY2(rms < 50.0, qPrintable(QString::number(rms)));
        }
        QVERIFY(messages_.errors.empty());
    }
};

QTEST_MAIN(DialogsE2eTest)
#include "dialogs_e2e_test.moc"
