// The metronome window: what it shows when opened, how tempo and meter reach the engine and the
// store, the delayed rebuild, Start and Stop, closing, the keys it ignores, a single instance
// opened from the panel's "M" button, its texts and its colours.

#include <QButtonGroup>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <optional>

#include "app/core/profile_store.h"
#include "app/core/settings.h"
#include "app/core/ui_loop.h"
#include "app/texts/ui_language.h"
#include "app/window/message_box_sink.h"
#include "audio/audio_engine.h"
#include "metronome/click_sound.h"
#include "metronome/metronome_engine.h"
#include "metronome/metronome_options.h"
#include "platform/virtual_audio_device.h"
#include "tests/support/engine_doors.h"
#include "tests/support/recorded_messages.h"
#include "tests/support/test_context.h"
#include "ui/common/button_image.h"
#include "ui/panel/control_panel.h"
#include "ui/tools/metronome_dialog.h"

using namespace tonvara;

// Drives the real dialog through its child widgets against a MetronomeEngine on a virtual audio
// device, so a click or key press can be followed into the options, the profile store, the built
// loop and the samples played. Around each test, init() makes a fresh context, options and engine,
// and cleanup() takes them down with the window first. Tests that need particular options or
// stored values set them before Open(), because the window reads them as it opens. Changes reach
// the options and the store at once, but the loop only when the rebuild timer fires, so the sound
// is checked after WaitForRebuild() or a wait on the timer's signal.
class MetronomeDialogTest : public QObject {
    Q_OBJECT

    VirtualAudioDevices devices_;
    test::RecordedMessages messages_;
    std::optional<test::TestContext> context_;
    // Shared with the engine, not copied: tests assign it after init() has built the engine and
    // read back from it what the window changed. It is declared before engine_ so that it outlives
    // it.
    MetronomeOptions options_;
    std::optional<MetronomeEngine> engine_;
    // Becomes null by itself when the dialog is deleted, which is how the tests see that closing
    // destroyed it.
    QPointer<MetronomeDialog> window_;
    // A sample of the click at full scale: at a beat's start plus this, the loop holds the
    // beat's accent times 32767.
    const int loud_ =
        int(std::find(kClickSound.begin(), kClickSound.end(), 32767) - kClickSound.begin());

    MetronomeDialog* Open() {
        return OpenMetronomeDialog(window_, *engine_, PostToUiLoop, **context_, nullptr);
    }

    // Finds a control by object name. A missing control, or no open window, ends the whole test
    // program through qFatal, so callers can use the result without a null check.
    template <typename T>
    T* Child(const QString& name) {
        auto* child = window_ ? window_->findChild<T*>(name) : nullptr;
        if (child == nullptr) {
            qFatal("no child %s", qPrintable(name));
        }
        return child;
    }
    // Each helper looks its control up again on every call, so none keeps a pointer into a window
    // that has been closed and reopened.
    QLineEdit* Field() { return Child<QLineEdit>("tempoField"); }
    QSlider* Slider() { return Child<QSlider>("tempoSlider"); }
    QPushButton* Button(const QString& name) { return Child<QPushButton>(name); }
    void Click(const QString& name) { QTest::mouseClick(Button(name), Qt::LeftButton); }
    // The default of -1 is no valid tempo or meter, so reading it back means that nothing was
    // written to the store.
    int StoredTempo() { return context_->Store().ReadInt("Metronome", "Tempo", -1); }
    int StoredMeter() { return context_->Store().ReadInt("Metronome", "Rhythm", -1); }
    // Accents of the first bar of the built loop.
    std::vector<double> BuiltAccents(int samplesPerBeat, int beats) {
        std::vector<double> accents;
        for (int b = 0; b < beats; ++b) {
            // Reads one sample per beat, at the click's full-scale point, so dividing by 32767
            // gives the accent itself. At 120 a beat is 22050 samples, and the second accent is
            // read at 22050 + loud_. This holds at full volume only, since the volume scales the
            // same samples.
            accents.push_back(engine_->Loop()[b * samplesPerBeat + loud_] / 32767.0);
        }
        return accents;
    }
    // Whether the built loop is `full` with every sample scaled by `gain`, as the engine
    // truncates it.
    bool LoopIsScaled(const std::vector<std::int16_t>& full, double gain) {
        const auto loop = engine_->Loop();
        if (loop.size() != full.size())
            return false;
        // Only the first beat's click is compared, whose accent is 1.0, so the gain alone decides
        // the level. The cast drops the fraction: 32767 at 0.6 is 19660.2, expected as 19660.
        for (std::size_t i = 0; i < kClickSamples; ++i) {
            if (loop[i] != int(kClickSound[i] * (1.0 * gain)))
                return false;
        }
        return true;
    }
    // Lets the pending rebuild happen.
    void WaitForRebuild() { QTRY_VERIFY(!window_->RebuildTimer().isActive()); }

  private slots:
    void init() {
        // An empty store for each test.
        context_.emplace();
        messages_.Clear();
        options_ = MetronomeOptions{};
        // Built after the options are reset, and given the recording sink, so an engine error
        // lands in messages_ instead of opening a box that would hold up the test.
        engine_.emplace(devices_, messages_, options_);
    }

    void cleanup() {
        // The window goes first because it drives the engine, and deleting it must also stop the
        // sound, as the next line checks. Deleting a null pointer is harmless when the test has
        // already closed it.
        delete window_.data();
        QVERIFY(!engine_->IsPlaying());
        QCoreApplication::processEvents();  // the notices of the stop
        // Only after the posted notices have run, so that none of them finds the engine gone.
        engine_.reset();
        context_.reset();
    }

    void showsTheEnginesTempoAndMeter_data() {
        QTest::addColumn<int>("tempo");
        QTest::addColumn<int>("meter");
        QTest::newRow("120, \"1\"") << 120 << 0;
        QTest::newRow("97, \"3+2\"") << 97 << 4;
        QTest::newRow("300, \"6\"") << 300 << 6;
    }
    // The loop must hold whole beats. A beat is 2646000 / tempo samples, 44100 a second times 60,
    // in integer division: 27278 at 97 and 8820 at 300.
    void showsTheEnginesTempoAndMeter() {
        QFETCH(int, tempo);
        QFETCH(int, meter);
        // Sets tempo and meter only; the volume keeps its default. It has to come before Open(),
        // which builds the first loop from these values.
        options_ = {tempo, meter};
        Open();
        QCOMPARE(Field()->text(), QString::number(tempo));
        QVERIFY(Field()->isReadOnly());
        QCOMPARE(Slider()->value(), tempo);
        QCOMPARE(Slider()->minimum(), 30);
        QCOMPARE(Slider()->maximum(), 300);
        QCOMPARE(Slider()->pageStep(), 5);
        for (int m = 0; m < 7; ++m) {
            QPushButton* button = Button(QStringLiteral("meter%1").arg(m));
            QCOMPARE(button->isChecked(), m == meter);
            // Unmistakable: bold, in the selection's colours.
            QCOMPARE(button->font().bold(), m == meter);
            QCOMPARE(button->palette().color(QPalette::Button) ==
                         button->palette().color(QPalette::Highlight),
                     m == meter);
        }
        // Opening builds the loop but neither plays nor writes anything.
        QCOMPARE(int(engine_->Loop().size()) % (2646000 / tempo), 0);
        QVERIFY(!engine_->IsPlaying());
        QVERIFY(!window_->RebuildTimer().isActive());
        QCOMPARE(StoredTempo(), -1);
    }

    // The slider moves 30 times without returning to the event loop, so the timer cannot fire in
    // between. Text, options and store must therefore follow each step directly, while the loop
    // stays as it was.
    void sliderShowsEachTempoAtOnceAndTheSoundFollowsOnce() {
        (*context_)->settings.SetMetronomeTempo(120);
        Open();
        // Attached after Open(), as the timer belongs to the window. Its timeouts stand for
        // rebuilds.
        QSignalSpy rebuilds(&window_->RebuildTimer(), &QTimer::timeout);
        for (int tempo = 121; tempo <= 150; ++tempo) {
            Slider()->setValue(tempo);
            QCOMPARE(Field()->text(), QString::number(tempo));
            QCOMPARE(options_.tempo, tempo);
            QCOMPARE(StoredTempo(), tempo);
        }
        QCOMPARE(rebuilds.count(), 0);
        // The second beat starts at 2646000 / 120 = 22050, and under the meter "1" each beat is a
        // full accent. After the rebuild the same beat starts at 2646000 / 150 = 17640.
        QCOMPARE(engine_->Loop()[22050 + loud_], 32767);  // still the 120 loop
        WaitForRebuild();
        QCOMPARE(rebuilds.count(), 1);
        QCOMPARE(engine_->Loop()[17640 + loud_], 32767);  // the 150 loop
    }

    // The clicks come about 50 ms apart with the event loop running. A timer started by the first
    // click and never restarted would fire roughly 100 ms after the third, well short of the 190
    // ms asked for here.
    void threeQuickPlusesRebuildOnce200msAfterTheLast() {
        Open();
        QSignalSpy rebuilds(&window_->RebuildTimer(), &QTimer::timeout);
        QElapsedTimer sinceLast;
        for (int i = 0; i < 3; ++i) {
            Click("plusButton");
            sinceLast.start();
            QTest::qWait(50);
        }
        QCOMPARE(Field()->text(), QString("123"));
        QCOMPARE(rebuilds.count(), 0);
        QTRY_COMPARE(rebuilds.count(), 1);
        // Qt may fire a coarse timer up to 5 % early.
        QVERIFY2(sinceLast.elapsed() >= 190, qPrintable(QString::number(sinceLast.elapsed())));
        // Longer than the timer's delay, so a second rebuild still pending would show up in the
        // count.
        QTest::qWait(300);
        QCOMPARE(rebuilds.count(), 1);
        // 2646000 / 123 is 21512.2, cut to 21512 samples a beat. With one beat to the bar, 24 bars
        // make 516288 samples.
        QCOMPARE(engine_->Loop().size(), 24u * 21512u);  // 24 bars of "1" at 123
        QCOMPARE(StoredTempo(), 123);
    }

    void plusAndMinusStopAtTheEndsOfTheRange_data() {
        QTest::addColumn<int>("tempo");
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("expected");
        QTest::newRow("+ at 299") << 299 << "plusButton" << 300;
        QTest::newRow("+ at 300") << 300 << "plusButton" << 300;
        QTest::newRow("- at 31") << 31 << "minusButton" << 30;
        QTest::newRow("- at 30") << 30 << "minusButton" << 30;
    }
    // At an end of the range the press leaves the value as it was: 300 stays 300 and the timer
    // stays idle, while 299 goes to 300 and starts it.
    void plusAndMinusStopAtTheEndsOfTheRange() {
        QFETCH(int, tempo);
        QFETCH(QString, button);
        QFETCH(int, expected);
        options_.tempo = tempo;
        Open();
        Click(button);
        QCOMPARE(Slider()->value(), expected);
        QCOMPARE(Field()->text(), QString::number(expected));
        QCOMPARE(options_.tempo, expected);
        // A press that changes nothing schedules no rebuild.
        QCOMPARE(window_->RebuildTimer().isActive(), expected != tempo);
    }

    void aMeterPressedWhilePlayingChangesTheAccents() {
        options_ = {120, 3};
        Open();
        Click("startButton");
        QVERIFY(engine_->IsPlaying());
        Click("meter4");
        QVERIFY(Button("meter4")->isChecked());
        QVERIFY(!Button("meter3")->isChecked());
        QVERIFY(Button("meter4")->font().bold());
        QVERIFY(!Button("meter3")->font().bold());
        QCOMPARE(options_.meter, 4);
        QCOMPARE(StoredMeter(), 4);
        WaitForRebuild();
        const std::vector<double> accents = BuiltAccents(22050, 5);
        // The accents of "3+2": the bar's first beat is full, the fourth, which opens the group of
        // two, is 0.3, and the rest are 0.1. The tolerance of 0.001 covers the truncation to whole
        // samples, which is at most 1/32767.
        const double expected[] = {1.0, 0.1, 0.1, 0.3, 0.1};
        for (int b = 0; b < 5; ++b) {
            QVERIFY2(std::abs(accents[b] - expected[b]) < 0.001, qPrintable(QString::number(b)));
        }
        // The sound goes on, from the new loop once the two queued buffers are played: the
        // fourth beat falls into the fifth buffer.
        for (int i = 0; i < 5; ++i) {
            // Completes one buffer as the device would, then runs the events so that the engine
            // can queue the next. Without that step the queue would run dry instead of still
            // holding two buffers at the end.
            QVERIFY(devices_.LastOutput()->CompleteNext());
            QCoreApplication::processEvents();
        }
        QCOMPARE(devices_.LastOutput()->QueuedBuffers(), 2u);
        const auto played = devices_.LastOutput()->PlayedSamples();
        // The tempo has not changed, so a position in the played stream is the same position in
        // the new loop, here 3 * 22050 = 66150 plus loud_.
        QCOMPARE(played[3 * 22050 + loud_], engine_->Loop()[3 * 22050 + loud_]);
    }

    // The volume slider works from the keyboard, is named by its label, and scales the click:
    // the loop at 60 % is the full one's samples at 60 %, stored for the next run.
    void theVolumeSliderScalesTheClicksLevel() {
        Open();
        QSlider* volume = Child<QSlider>("volumeSlider");
        QCOMPARE(volume->value(), 100);
        QCOMPARE(Child<QLabel>("volumeLabel")->buddy(), volume);
        // A copy, because the rebuilds below replace what Loop() shows, and both comparisons need
        // the samples at 100 %.
        const std::vector<std::int16_t> full(engine_->Loop().begin(), engine_->Loop().end());
        volume->setFocus();
        // Four page steps of 10 take 100 down to 60, and the Left and the Right cancel out, so
        // both kinds of step are exercised.
        QTest::keyClick(volume, Qt::Key_PageDown);
        QTest::keyClick(volume, Qt::Key_Left);
        QTest::keyClick(volume, Qt::Key_PageDown);
        QTest::keyClick(volume, Qt::Key_PageDown);
        QTest::keyClick(volume, Qt::Key_PageDown);
        QTest::keyClick(volume, Qt::Key_Right);
        QCOMPARE(volume->value(), 60);
        QCOMPARE(options_.volumePercent, 60);
        QCOMPARE(context_->Store().ReadInt("Metronome", "Volume", -1), 60);
        WaitForRebuild();
        QVERIFY(LoopIsScaled(full, 0.6));
        QTest::keyClick(volume, Qt::Key_End);
        WaitForRebuild();
        // Back at 100 % the loop must match sample for sample. Scaling up the already truncated 60
        // % samples could not give that, so the level has to be applied to the original click.
        QVERIFY(std::equal(full.begin(), full.end(), engine_->Loop().begin()));
    }

    void startStopAndClosingTheWindowStopTheSound() {
        Open();
        Click("stopButton");  // stopped already: nothing happens
        // Stop on an idle engine must not even open an output.
        QVERIFY(devices_.Outputs().empty());
        Click("startButton");
        QVERIFY(engine_->IsPlaying());
        Click("stopButton");
        QVERIFY(!engine_->IsPlaying());
        QVERIFY(!devices_.LastOutput()->IsOpen());
        Click("startButton");
        QVERIFY(devices_.LastOutput()->IsOpen());
        window_->close();
        // The dialog is destroyed through the event loop after close() returns, hence the wait.
        // From here on Button() would end the program, so only the engine and the device are
        // checked.
        QTRY_VERIFY(window_.isNull());
        QVERIFY(!engine_->IsPlaying());
        QVERIFY(!devices_.LastOutput()->IsOpen());
    }

    // The box that says the sound server went away was modal: while it was up no control
    // worked, and the metronome could not be stopped. The click reaches the window the way the
    // window system delivers it, which Qt refuses to any window a modal box blocks.
    void theMetronomeStopsWhileAnOutageBoxIsUp() {
        MetronomeDialog* window = Open();
        // The click below is sent to the native window, which has to exist and be on screen first.
        QVERIFY(QTest::qWaitForWindowExposed(window));
        Click("startButton");
        QVERIFY(engine_->IsPlaying());
        const auto boxes = [] {
            QList<QMessageBox*> shown;
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible())
                    shown << box;
            }
            return shown;
        };
        MessageBoxSink sink;
        // On a timer of its own: a modal box would hold the test's flow in the box's loop.
        bool stoppedWhileUp = false;
        bool clicked = false;
        QTimer clicker;
        connect(&clicker, &QTimer::timeout, [&] {
            // The timer ticks every 10 ms and goes on after the box is gone. The flag lets one
            // tick act, and it is set before the click so that events handled during the click
            // cannot start a second round.
            if (clicked || boxes().isEmpty())
                return;
            clicked = true;
            QPushButton* stop = Button("stopButton");
            // Aimed at the window, not at the button: a click sent straight to the widget would
            // bypass the modal check. The button's centre is therefore mapped to window
            // coordinates.
            QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {},
                              stop->mapTo(window, stop->rect().center()));
            // Taken before the box is dismissed, so it proves that Stop worked while the box was
            // still up. Pressing OK afterwards also frees the test if the box runs a loop of its
            // own.
            stoppedWhileUp = !engine_->IsPlaying();
            for (QMessageBox* box : boxes())
                box->button(QMessageBox::Ok)->click();
        });
        clicker.start(10);
        sink.Error("Error = 0x0000000d, : The connection to the sound server was lost.");
        // If Error() returns at once, the timer gets its turn only in this wait; if it blocks, the
        // click has already happened.
        QTRY_VERIFY(clicked);
        QTRY_VERIFY(boxes().isEmpty());
        QVERIFY(stoppedWhileUp);
    }

    void anUnavailableDeviceIsReportedAndTheWindowStaysIdle() {
        Open();
        // Fails a single open, so the second press of Start further down finds the device working
        // and shows that a failed start leaves the engine usable.
        devices_.FailNextOpen(DeviceDirection::kOutput, DeviceError::NoDevice);
        Click("startButton");
        QCOMPARE(messages_.errors.size(), size_t(1));
        QCOMPARE(
            messages_.errors[0],
            std::string("Error = 0x00000002, : The sound server has no default audio device."));
        QVERIFY(!engine_->IsPlaying());
        Click("stopButton");
        QVERIFY(window_->isVisible());
        Click("startButton");
        QVERIFY(engine_->IsPlaying());
    }

    // Each button gets the keys while it has the focus, and each would leave its own trace: a
    // playing engine, a tempo other than 120, or a checked button other than "meter0". Escape
    // would show as a closed window.
    void enterAndEscapeNeitherStartStopNorClose() {
        Open();
        for (const char* name : {"startButton", "stopButton", "meter2", "plusButton"}) {
            Button(name)->setFocus();
            QTest::keyClick(Button(name), Qt::Key_Return);
            QTest::keyClick(Button(name), Qt::Key_Enter, Qt::KeypadModifier);
            QTest::keyClick(Button(name), Qt::Key_Escape);
        }
        QVERIFY(window_->isVisible());
        QVERIFY(!engine_->IsPlaying());
        QCOMPARE(Field()->text(), QString("120"));
        QVERIFY(Button("meter0")->isChecked());
    }

    void theMButtonOpensOneWindowWithTheStoredValues() {
        // The panel hands the stored values to the options of the audio engine's metronome.
        const PlayerSetup setup;
        // A separate engine with its own options, since the panel works with a whole AudioEngine;
        // engine_ from init() stays idle. Work posted to this engine's loop function is dropped.
        AudioEngine audio(
            devices_, messages_, [](std::function<void()>) {}, setup);
        // A reference, so the later comparisons see what the window has changed since.
        const MetronomeOptions& options = audio.Metronome().Options();
        // Replaces the context from init(). The callback fills the store with a tempo of 90, meter
        // 3 and volume 35 for the panel to pick up.
        context_.emplace(UiLanguage::English, [](ProfileStore& store) {
            WriteMetronomeTempo(90, store);
            WriteMetronomeRhythm(3, store);
            WriteMetronomeVolume(35, store);
        });
        AppContext& context = **context_;
        context.tools.Set(Tool::Metronome, [this, &audio, &context](QWidget* parent) {
            OpenMetronomeDialog(window_, audio.Metronome(), audio.UiLoop(), context, parent);
        });
        PanelHooks hooks;
        // An empty start hook, so that building the panel starts no audio.
        hooks.startAudio = [](ControlPanel&) {};
        ControlPanel panel(test::PanelAudioOf(audio), context, nullptr, std::move(hooks));
        panel.MetronomeButton()->click();
        QVERIFY(window_);
        MetronomeDialog* first = window_;
        QCOMPARE(Field()->text(), QString("90"));
        QVERIFY(Button("meter3")->isChecked());
        QCOMPARE(Child<QSlider>("volumeSlider")->value(), 35);
        QCOMPARE(options.volumePercent, 35);

        // What the user chooses is what the store holds, so pressing "M" again finds the
        // window and the engine in agreement.
        Click("plusButton");
        Click("meter5");
        // Hidden, not closed, so the object lives on and the next press must show this same
        // window, as the comparison with `first` checks.
        window_->hide();
        panel.MetronomeButton()->click();
        QCOMPARE(window_.data(), first);
        QVERIFY(window_->isVisible());
        QCOMPARE(options.tempo, 91);
        QCOMPARE(options.meter, 5);
        QCOMPARE(Field()->text(), QString("91"));
        QVERIFY(Button("meter5")->isChecked());

        // Closed and opened again: the last choice comes back.
        window_->close();
        QTRY_VERIFY(window_.isNull());
        panel.MetronomeButton()->click();
        QVERIFY(window_ != nullptr);
        QCOMPARE(Field()->text(), QString("91"));
        QVERIFY(Button("meter5")->isChecked());
        // The engine is local to this test and would be gone by the time cleanup() deletes the
        // window.
        delete window_.data();  // before the engine it drives
    }

    void speaksThreeLanguagesInRedOnMauve_data() {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("tempo");
        QTest::addColumn<QString>("meter");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("stop");
        QTest::addColumn<QString>("volume");
        QTest::newRow("English") << int(kLanguageCodeEnglish) << "Metronome"
                                 << "Tempo"
                                 << "Meter"
                                 << "Start"
                                 << "Stop"
                                 << "Volume";
        QTest::newRow("Chinese") << int(kLanguageCodeChinese) << "节拍器"
                                 << "速度"
                                 << "拍子"
                                 << "開始"
                                 << "停止"
                                 << "音量";
        QTest::newRow("Japanese") << int(kLanguageCodeJapanese) << "メトロノーム"
                                  << "テンポ"
                                  << "拍子"
                                  << "開始"
                                  << "停止"
                                  << "音量";
    }
    // The language is fixed by the context, so a new one is made before the window opens. "3+2"
    // and "+" are expected unchanged in all three languages.
    void speaksThreeLanguagesInRedOnMauve() {
        QFETCH(int, language);
        QFETCH(QString, caption);
        context_.emplace(UiLanguageFromCode(static_cast<std::uint16_t>(language)));
        Open();
        QCOMPARE(window_->windowTitle(), caption);
        QTEST(Child<QGroupBox>("tempoGroup")->title(), "tempo");
        QTEST(Child<QGroupBox>("meterGroup")->title(), "meter");
        QTEST(Button("startButton")->text(), "start");
        QTEST(Button("stopButton")->text(), "stop");
        QTEST(Child<QLabel>("volumeLabel")->text(), "volume");
        QCOMPARE(Button("meter4")->text(), QString("3+2"));
        QCOMPARE(Button("plusButton")->text(), QString("+"));

        const QImage shot = window_->grab().toImage();
        // The picture is saved only when the variable names a folder, under the row's tag, such as
        // metronome-English.png; the colour checks run either way.
        if (const QString dir = qEnvironmentVariable("TONVARA_SCREENSHOT_DIR"); !dir.isEmpty()) {
            shot.save(QStringLiteral("%1/metronome-%2.png").arg(dir, QTest::currentDataTag()));
        }
        QCOMPARE(shot.pixelColor(2, 2), QColor(224, 160, 224));
        // The digits are large and red.
        const QRect field = Field()->geometry();
        // Counts clearly red pixels, with bounds loose enough to take in part of the smoothed
        // edges of the digits. More than a twentieth of the field must be red: for a field of 100
        // by 40, over 200 of 4000 pixels. Small or thin digits would fall short.
        int red = 0;
        for (int y = field.top(); y <= field.bottom(); ++y) {
            for (int x = field.left(); x <= field.right(); ++x) {
                const QColor c = shot.pixelColor(x, y);
                red += c.red() > 200 && c.green() < 60 && c.blue() < 60;
            }
        }
        QVERIFY2(red > field.width() * field.height() / 20, qPrintable(QString::number(red)));
    }
};

// Supplies main() with the QApplication that the widgets need. The moc output is included after it
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(MetronomeDialogTest)
#include "metronome_dialog_test.moc"
