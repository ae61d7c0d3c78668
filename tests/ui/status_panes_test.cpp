// The status bar's state beside the version: what is heard, the analysis, "1 =" and the
// intonation, the loop recording; each following its setup or the passes, in three languages.

#include <QLabel>
#include <QtTest>
#include <array>

#include "analysis/analysis_sizes.h"
#include "app/core/ui_loop.h"
#include "audio/audio_engine.h"
#include "platform/virtual_audio_device.h"
#include "tests/support/engine_doors.h"
#include "tests/support/test_context.h"
#include "ui/panel/status_panes.h"

namespace tonvara {

class StatusPanesTest : public QObject {
    Q_OBJECT

    // A pass of `source`, delivered as the engine's bus delivers it.
    static void Pass(AudioEngine& engine, AudioSource source) {
        static const std::array<double, kSpectrumBins> silence{};
        engine.Analyzer().Passes().Publish(0, silence, PitchReading{}, {}, source);
        QCoreApplication::processEvents();
    }

  private slots:
    void eachPaneSaysItsPart_data() {
        QTest::addColumn<int>("language");
        QTest::addColumn<QStringList>("texts");
        // Microphone, named, file, along with, played back, classic, precision, reference,
        // recording.
        QTest::newRow("English") << int(UiLanguage::English)
                                 << QStringList{"Microphone",
                                                "Microphone: alsa_input.usb-mic",
                                                "File: Jasmine Flower.mp3",
                                                "Microphone, along with Jasmine Flower.mp3",
                                                "Recording played back",
                                                "Classic analysis",
                                                "Precision analysis",
                                                "1 = D · Just",
                                                "● Recording"};
        QTest::newRow("Chinese") << int(UiLanguage::Chinese)
                                 << QStringList{"麦克风",
                                                "麦克风：alsa_input.usb-mic",
                                                "文件：Jasmine Flower.mp3",
                                                "麦克风，伴随 Jasmine Flower.mp3",
                                                "播放录音",
                                                "经典分析",
                                                "精确分析",
                                                "1 = D · 纯律",
                                                "● 录音中"};
        QTest::newRow("Japanese") << int(UiLanguage::Japanese)
                                  << QStringList{"マイク",
                                                 "マイク：alsa_input.usb-mic",
                                                 "ファイル：Jasmine Flower.mp3",
                                                 "マイク（Jasmine Flower.mp3 と一緒に）",
                                                 "録音の再生",
                                                 "従来の解析",
                                                 "精密解析",
                                                 "1 = D · 純正律",
                                                 "● 録音中"};
    }
    void eachPaneSaysItsPart() {
        QFETCH(int, language);
        QFETCH(QStringList, texts);
        test::TestContext context(static_cast<UiLanguage>(language));
        VirtualAudioDevices devices;
        AudioEngine engine(devices, context.messages, PostToUiLoop, context.Setup());
        StatusPanes panes(test::StatusAudioOf(engine), *context, nullptr);
        panes.show();

        // At start: the default microphone, classic, the loop recording running.
        QCOMPARE(panes.Heard()->text(), texts[0]);
        QCOMPARE(panes.Mode()->text(), texts[5]);
        QVERIFY(panes.Recording()->isVisible());
        QCOMPARE(panes.Recording()->text(), texts[8]);

        // The setup's part follows the setup.
        context.Setup().SetMode(AnalysisMode::Precision);
        context.Setup().SetKey(MusicKey(2));
        context.Setup().SetProfile(IntonationProfile::Just());
        QCOMPARE(panes.Mode()->text(), texts[6]);
        QCOMPARE(panes.Reference()->text(), texts[7]);

        // What is heard follows the passes, each saying which audio it read.
        engine.Options().inputDevice = "alsa_input.usb-mic";
        Pass(engine, AudioSource::Microphone);
        QCOMPARE(panes.Heard()->text(), texts[1]);
        engine.Listening().SetPlayedFile("/home/player/Jasmine Flower.mp3");
        Pass(engine, AudioSource::File);
        QCOMPARE(panes.Heard()->text(), texts[2]);
        Pass(engine, AudioSource::Recording);
        QCOMPARE(panes.Heard()->text(), texts[4]);
        // Listening to oneself while the file plays: the microphone, along with the file.
        engine.Options().inputDevice.clear();
        engine.PlayerFeed().active = true;
        engine.Listening().SetListenTo(ListenTo::Me);
        Pass(engine, AudioSource::Microphone);
        QCOMPARE(panes.Heard()->text(), texts[3]);
        engine.PlayerFeed().active = false;

        // The loop recording stopped: no indicator.
        engine.Store().SetRecordingOn(false);
        Pass(engine, AudioSource::Microphone);
        QVERIFY(!panes.Recording()->isVisible());
        engine.Store().SetRecordingOn(true);
        Pass(engine, AudioSource::Microphone);
        QVERIFY(panes.Recording()->isVisible());
    }
};

}  // namespace tonvara

QTEST_MAIN(tonvara::StatusPanesTest)
#include "status_panes_test.moc"
