// The control panel brought up with the program's audio engine on virtual devices: a D4 tone
// reaching the "microphone" ends up as the note name and the meter's needle; in the precision
// analysis a new note is shown within 300 ms, a held one holds still, and a vibrato is shown
// by its centre, live and played back from the loop recording.
#include <QLabel>
#include <QtTest>
#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "analysis/analysis_mode.h"
#include "app/core/ui_loop.h"
#include "app/texts/ui_language.h"
#include "audio/audio_engine.h"
#include "platform/message_sink.h"
#include "platform/virtual_audio_device.h"
#include "tests/support/engine_doors.h"
#include "tests/support/recorded_messages.h"
#include "tests/support/test_context.h"
#include "tests/support/test_signals.h"
#include "ui/common/button_image.h"
#include "ui/panel/control_panel.h"
#include "ui/panel/tuning_meter.h"

using namespace tonvara;

namespace {

// A bowed-string-like tone: a fundamental with its second and third harmonics.
const std::vector<test::Partial> kBowed = test::Harmonics({7200.0, 3600.0, 1200.0});

// A bowed-string-like D4.
std::vector<std::int16_t> D4Tone(std::size_t count) {
    return test::Tone(293.665, count, kBowed);
}

// A bowed-string-like tone at `fromHz`, then at `toHz` from sample `change` on, with a vibrato
// of `vibratoCents` either side at 5.5 Hz whose swing lingers at its top (so its centre is not
// the middle of its extremes), its phase running on.
std::vector<std::int16_t> NoteChange(double fromHz, double toHz, std::size_t change,
                                     std::size_t count, double vibratoCents) {
    const double changeAt = static_cast<double>(change) / kSampleRate;
    return test::MovingTone([=](double t) { return t < changeAt ? fromHz : toHz; },
                            [vibratoCents](double t) {
                                const double phase = 2.0 * std::numbers::pi * 5.5 * t;
                                return vibratoCents *
                                       (0.8 * std::sin(phase) + 0.2 * std::sin(2.0 * phase));
                            },
                            count, kBowed);
}

}  // namespace

class ControlPanelCaptureTest : public QObject {
    Q_OBJECT
    VirtualAudioDevices devices_;
    test::TestContext context_;
    test::RecordedMessages& messages_ = context_.messages;
    AudioEngine engine_{devices_, messages_, PostToUiLoop, context_.Setup()};

  private slots:
    void d4ToneShowsD4InGreenWithTheNeedleUpright() {
        ControlPanel panel(test::PanelAudioOf(engine_), *context_);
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

    void precisionFollowsANewNoteWithin300MsAndHoldsAHeldOneStill_data() {
        QTest::addColumn<double>("vibratoCents");
        QTest::addColumn<double>("heldTolerance");
        QTest::newRow("steady") << 0.0 << 1.0;
        QTest::newRow("vibrato") << 20.0 << 2.0;
    }

    // D4 in tune, then E4 10 cents sharp from 1234 samples into a block: after each fragment
    // the microphone hands on, what the panel shows.
    void precisionFollowsANewNoteWithin300MsAndHoldsAHeldOneStill() {
        QFETCH(double, vibratoCents);
        QFETCH(double, heldTolerance);
        VirtualAudioDevices devices;
        AudioEngine engine(devices, messages_, PostToUiLoop, context_.Setup());
        engine.Analyzer().SetAnalysisMode(AnalysisMode::Precision);
        ControlPanel panel(test::PanelAudioOf(engine), *context_);
        panel.resize(215, 480);
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        VirtualAudioInput* mic = devices.LastInput();
        QVERIFY(mic && mic->IsStarted());

        constexpr std::size_t kChange = 7 * kBlockSamples + 1234;
        constexpr std::size_t kFragments = 14 * kFragmentsPerBlock;
        const double e4 = 329.628 * std::exp2(10.0 / 1200.0);
        const std::vector<std::int16_t> sound =
            NoteChange(293.665, e4, kChange, kFragments * kFragmentSamples, vibratoCents);
        struct Shown {
            double seconds;  // from the change to the end of the fragment
            QString note;
            double cents;
        };
        std::vector<Shown> shown;
        for (std::size_t f = 0; f < kFragments; ++f) {
            const std::uint64_t passes = engine.Analyzer().PassCount();
            QCOMPARE(mic->Inject(sound.data() + f * kFragmentSamples, kFragmentSamples),
                     std::size_t(kFragmentSamples));
            // The first window is whole after a block's fragments; from then on, one each.
            if (f + 1 < kFragmentsPerBlock)
                continue;
            QTRY_VERIFY_WITH_TIMEOUT(engine.Analyzer().PassCount() > passes, 5000);
            QTRY_VERIFY_WITH_TIMEOUT(
                engine.Analyzer().Passes().LatestNumber() == engine.Analyzer().PassCount(), 5000);
            QTest::qWait(10);
            panel.Meter()->repaint();
            const double end = static_cast<double>((f + 1) * kFragmentSamples);
            shown.push_back({(end - kChange) / 44100.0, panel.NoteName()->text(),
                             panel.Meter()->RestingDeviation()});
        }
        panel.StopAudio();

        // Held D4 from 0.3 s after the start, then E4 from the first fragment after which every
        // one shows it within 3 cents of where it is.
        double follow = -1.0;
        for (std::size_t i = 0; i < shown.size(); ++i) {
            const Shown& s = shown[i];
            if (s.seconds < 0.0 && s.seconds + kChange / 44100.0 >= 0.3) {
                QCOMPARE(s.note, QString("D4"));
                QVERIFY2(std::abs(s.cents) <= heldTolerance, qPrintable(QString::number(s.cents)));
            }
            const bool onE4 = s.note == QString("E4") && std::abs(s.cents - 10.0) <= 3.0;
            if (s.seconds >= 0.0 && onE4 && follow < 0.0)
                follow = s.seconds;
            if (follow >= 0.0) {
                QVERIFY2(
                    onE4,
                    qPrintable(QString("%1 %2 at %3 s").arg(s.note).arg(s.cents).arg(s.seconds)));
                if (s.seconds >= follow + 0.2)
                    QVERIFY2(std::abs(s.cents - 10.0) <= heldTolerance,
                             qPrintable(QString::number(s.cents)));
            }
        }
        qInfo("E4 shown within 3 cents %.0f ms after the change", 1000.0 * follow);
        QVERIFY(follow >= 0.0);
        QVERIFY2(follow <= 0.3, qPrintable(QString::number(follow)));
    }
    void precisionMeterShowsTheVibratoCentreLiveAndPlayedBack_data() {
        QTest::addColumn<double>("rateHz");
        QTest::addColumn<double>("bend");
        QTest::newRow("slow, lingering at its top") << 4.0 << 0.25;
        QTest::newRow("fast") << 7.0 << 0.0;
    }

    // A vibrato of 30 cents either side about D4 6 cents sharp (the slow one lingering at its
    // top, so that its centre, the time mean of its frequency, is not the middle of its
    // extremes), recorded from the microphone, then the recording played back. Whenever the
    // meter shows the vibrato's centre, it is within the 3 cents a new note is shown within:
    // from the microphone's windows (after every fragment, overlapping) and from the recording's
    // (block by block, with gaps between their frames that the time-weighted mean spans).
    void precisionMeterShowsTheVibratoCentreLiveAndPlayedBack() {
        QFETCH(double, rateHz);
        QFETCH(double, bend);
        VirtualAudioDevices devices;
        AudioEngine engine(devices, messages_, PostToUiLoop, context_.Setup());
        engine.Analyzer().SetAnalysisMode(AnalysisMode::Precision);
        ControlPanel panel(test::PanelAudioOf(engine), *context_);
        panel.resize(215, 480);
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        VirtualAudioInput* mic = devices.LastInput();
        QVERIFY(mic && mic->IsStarted());

        const double d4 = 293.665;
        const auto swing = [rateHz, bend](double t) {
            const double phase = 2.0 * std::numbers::pi * rateHz * t;
            return 30.0 * (std::sin(phase) + bend * std::sin(2.0 * phase + 1.0));
        };
        double ratios = 0.0;
        constexpr int kSteps = 10000;
        for (int i = 0; i < kSteps; ++i)
            ratios += std::exp2(swing(i / (rateHz * kSteps)) / 1200.0);
        const double centreCents = 6.0 + 1200.0 * std::log2(ratios / kSteps);
        constexpr std::size_t kBlocks = 24;
        const std::vector<std::int16_t> sound =
            test::MovingTone([d4](double) { return d4 * std::exp2(6.0 / 1200.0); }, swing,
                             kBlocks * kBlockSamples, kBowed);

        // What the meter shows after each pass: the figure, when it is the vibrato's centre.
        std::vector<double> shown;
        const auto afterPass = [&](std::uint64_t passes) {
            QDeadlineTimer deadline(5000);
            const auto delivered = [&] {
                return engine.Analyzer().PassCount() > passes &&
                       engine.Analyzer().Passes().LatestNumber() == engine.Analyzer().PassCount();
            };
            while (!delivered() && !deadline.hasExpired())
                QTest::qWait(1);
            QVERIFY2(delivered(), "no pass shown within 5 s");
            QCoreApplication::processEvents();
            panel.Meter()->repaint();
            if (engine.Analyzer().ReadPitchReading().hasVibratoCentre)
                shown.push_back(panel.Meter()->RestingDeviation());
        };
        const auto check = [&](const char* source, std::size_t least) {
            QVERIFY2(shown.size() >= least,
                     qPrintable(QString("%1: %2 centres shown").arg(source).arg(shown.size())));
            const auto [lowestAt, highestAt] = std::minmax_element(shown.begin(), shown.end());
            const double lowest = *lowestAt, highest = *highestAt;
            qInfo("%s, %.0f Hz vibrato: centre %.2f cents, shown %.2f to %.2f", source, rateHz,
                  centreCents, lowest, highest);
            QVERIFY2(std::max(highest - centreCents, centreCents - lowest) <= 3.0,
                     qPrintable(QString("%1: %2 to %3 shown for %4")
                                    .arg(source)
                                    .arg(lowest)
                                    .arg(highest)
                                    .arg(centreCents)));
            shown.clear();
        };

        QTest::mouseClick(panel.RecordButton(), Qt::LeftButton);
        QVERIFY(engine.Store().RecordingOn());
        for (std::size_t f = 0; f < kFragmentsPerBlock * kBlocks; ++f) {
            const std::uint64_t passes = engine.Analyzer().PassCount();
            QCOMPARE(mic->Inject(sound.data() + f * kFragmentSamples, kFragmentSamples),
                     std::size_t(kFragmentSamples));
            // The first window is whole after a block's fragments; from then on, one each.
            if (f + 1 >= kFragmentsPerBlock)
                afterPass(passes);
            if (QTest::currentTestFailed())
                return;
        }
        check("microphone", kBlocks);

        QTest::mouseClick(panel.StopButton(), Qt::LeftButton);
        QCOMPARE(engine.Store().Count(), int(kBlocks));
        QTest::mouseClick(panel.PlayButton(), Qt::LeftButton);
        QVERIFY(engine.Player().IsPlayingRecording());
        VirtualAudioOutput* speaker = devices.LastOutput();
        QVERIFY(speaker);
        // The microphone goes on (hearing nothing now); each of its blocks has the block last
        // handed to the speaker analysed, one block further on each time.
        const std::vector<std::int16_t> quiet(kBlockSamples, 0);
        for (std::size_t b = 1; b + 1 < kBlocks; ++b) {
            const std::uint64_t passes = engine.Analyzer().PassCount();
            QCOMPARE(mic->Inject(quiet.data(), kBlockSamples), std::size_t(kBlockSamples));
            afterPass(passes);
            if (QTest::currentTestFailed())
                return;
            QVERIFY(speaker->CompleteNext());
            QCoreApplication::processEvents();
        }
        check("recording played back", 2);
        panel.StopAudio();
    }
};

QTEST_MAIN(ControlPanelCaptureTest)
#include "control_panel_capture_test.moc"
