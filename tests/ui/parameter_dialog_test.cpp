// The parameter dialog: A4 applied at every step and kept after a cancel, the spinner's limits,
// the open-string list, what OK changes (and what it leaves alone, a recording included), the
// Default round through the control panel, the input choice, and the texts in three languages.
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <optional>
#include <string>
#include <vector>

#include "app/core/settings.h"
#include "app/texts/ui_language.h"
#include "audio/audio_engine.h"
#include "audio/audio_options.h"
#include "audio/record_time.h"
#include "audio/recording_store.h"
#include "music/note_table.h"
#include "music/pitch_reference.h"
#include "platform/notice_queue.h"
#include "platform/virtual_audio_device.h"
#include "tests/support/engine_doors.h"
#include "tests/support/recorded_messages.h"
#include "tests/support/test_context.h"
#include "ui/common/a4_spinner.h"
#include "ui/common/button_image.h"
#include "ui/panel/control_panel.h"
#include "ui/tools/engine_parameter_hooks.h"
#include "ui/tools/parameter_dialog.h"

using namespace tonvara;

namespace {

// Runs `act` on the modal dialog once it is up; `act` closes it. A dialog still up 5 s later is
// closed, failing the test, rather than left to hang it.
void WhenModal(std::function<void(ParameterDialog&)> act) {
    // A zero timer fires from the next event loop that runs, which is the one the modal dialog
    // starts. So WhenModal() has to be called before the blocking call that opens the dialog.
    QTimer::singleShot(0, [act = std::move(act)] {
        auto* dialog = qobject_cast<ParameterDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr) {
            // Ends the whole test program, since there is no dialog to hand to `act`.
            qFatal("no parameter dialog is up");
        }
        act(*dialog);
        // The QPointer turns null when the dialog is destroyed, so after a normal close this timer
        // finds nothing to do. The dialog is rejected before QFAIL because QFAIL returns from the
        // lambda.
        QTimer::singleShot(5000, [open = QPointer<ParameterDialog>(dialog)] {
            if (open && open->isVisible()) {
                open->reject();
                QFAIL("the parameter dialog was still up 5 s after its answer: closed");
            }
        });
    });
}

}  // namespace

// Most tests open the dialog on setup_, options_, devices_ and the recording hooks from Hooks(),
// then check what the dialog announced in applied_, precisionApplied_ and reopened_ and what it
// left in the setup and options. The last engine tests use the setup in context_ and a real
// AudioEngine instead. init() renews setup_ and options_, while devices_, context_ and store_ live
// for the whole run.
class DlgSetTest : public QObject {
    Q_OBJECT

    VirtualAudioDevices devices_;
    test::TestContext context_;
    // Refers into context_, so context_ must be declared first.
    test::RecordedMessages& messages_ = context_.messages;
    UiLanguage language_ = UiLanguage::English;
    // Declared before store_, which is built from it. init() assigns fresh values to this same
    // object.
    AudioOptions options_;
    RecordingStore store_{options_};
    // The dialog's own setup, and what it was told.
    std::optional<PlayerSetup> setup_;
    // Holds the subscription to the current setup_; init() replaces it with one on the new setup.
    SetupSubscription followed_;
    // Each A4 value setup_ announced, in order, including those a test sets itself. Tests that
    // prepare the setup therefore clear this list before the part they check.
    std::vector<double> applied_;
    std::vector<bool> precisionApplied_;
    std::vector<std::string> reopened_;
    int micVolumeRuns_ = 0;

    // Stands in for the program behind the dialog. Resizing acts on store_, choosing an input is
    // stored in options_ and noted in reopened_, and the microphone dialog is merely counted. The
    // lambdas use this object, so they must not be called after it is gone.
    ParameterHooks Hooks() {
        ParameterHooks hooks;
        hooks.resizeStore = [this] { store_.ResizeStoreForRecordTime("no memory", messages_); };
        hooks.selectInput = [this](const std::string& name) {
            options_.inputDevice = name;
            reopened_.push_back(name);
        };
        hooks.runMicVolume = [this](QWidget*) { ++micVolumeRuns_; };
        return hooks;
    }

    // A recording of `blocks` blocks in a store sized for the current record time.
    void Record(int blocks) {
        // Resizing also empties the store, which init() does not do, so Count() afterwards equals
        // `blocks`. A failure here returns from Record() alone, and the calling test goes on.
        QVERIFY(store_.ResizeStoreForRecordTime("no memory", messages_));
        const std::vector<std::int16_t> block(kBlockSamples, 5);
        for (int i = 0; i < blocks; ++i) {
            store_.AppendCaptureBlock(ConstStoreBlock(block.data(), kBlockSamples));
        }
    }

    // The keys go straight to the A4 field, so the dialog does not have to be shown or have the
    // focus.
    static void StepUp(ParameterDialog& dialog, int presses) {
        for (int i = 0; i < presses; ++i) {
            QTest::keyClick(dialog.A4Field(), Qt::Key_Up);
        }
    }

  private slots:
    // Runs once, before all tests. The order fixes the input box: "Default" at 0, the built-in
    // source at 1, the clip-on at 2.
    void initTestCase() {
        devices_.AddCaptureSource("Built-in Audio Analog Stereo", kFullRecordingLevel,
                                  "alsa_input.pci");
        devices_.AddCaptureSource("USB Clip-on Microphone", kFullRecordingLevel, "alsa_input.usb");
    }

    void init() {
        language_ = UiLanguage::English;
        options_ = AudioOptions{};
        setup_.emplace();
        // The callback is told which field changed but not its value, so it reads the value from
        // setup_. The lists are cleared after this, so each test starts with empty ones.
        followed_ = setup_->Subscribe([this](SetupField changed) {
            if (changed == SetupField::A4)
                applied_.push_back(setup_->FreqOfA4());
            if (changed == SetupField::Mode)
                precisionApplied_.push_back(setup_->Mode() == AnalysisMode::Precision);
        });
        applied_.clear();
        reopened_.clear();
        micVolumeRuns_ = 0;
        precisionApplied_.clear();
        messages_.Clear();
    }

    void openingShowsTheCurrentValuesAndChangesNothing() {
        setup_->SetFreqOfA4(442.0);
        setup_->SetTuning(-7);
        applied_.clear();
        // In order: record time index, repeating flag, input source name.
        options_ = AudioOptions{4, 0, "alsa_input.usb"};
        ParameterDialog dialog(*setup_, options_, devices_, Hooks(), language_);
        QCOMPARE(dialog.A4Field()->text(), QString("442.00"));
        // The list starts at an offset of -12, so offset -7 is entry -7 + 12 = 5.
        QCOMPARE(dialog.StringBox()->currentIndex(), 5);
        QCOMPARE(dialog.StringBox()->currentText(),
                 QString("String Inner:G3 - Outer:D4  (Zhonghu)"));
        QCOMPARE(dialog.RecordTimeBox()->currentText(), QString("4 Minutes"));
        QVERIFY(!dialog.RepeatingBox()->isChecked());
        QCOMPARE(dialog.InputBox()->currentText(), QString("USB Clip-on Microphone"));
        // Filling the field with 442.00 must not be taken for a step by the user and applied
        // again.
        QVERIFY(applied_.empty());
        dialog.reject();
        QCOMPARE(setup_->Tuning(), -7);
        QCOMPARE(options_.recTimeIndex, 4);
        QVERIFY(reopened_.empty());
    }

    void eachStepAppliesA4AtOnceAndCancelKeepsIt() {
        ParameterDialog dialog(*setup_, options_, devices_, Hooks(), language_);
        dialog.show();
        applied_.clear();
        StepUp(dialog, 5);
        QCOMPARE(dialog.A4Field()->text(), QString("440.50"));
        // Vectors are compared with exact equality, so each step has to land on the very double
        // written here, with no rounding error building up over the steps.
        QCOMPARE(applied_, (std::vector<double>{440.1, 440.2, 440.3, 440.4, 440.5}));
        // The close box.
        dialog.close();
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QCOMPARE(setup_->FreqOfA4(), 440.5);
    }

    // The mode is heard while the dialog is open, so it takes effect at each click, even if the
    // dialog is then cancelled; opening shows the mode in use and applies nothing.
    void thePrecisionBoxAppliesAtOnceAndCancelKeepsIt() {
        setup_->SetMode(AnalysisMode::Precision);
        precisionApplied_.clear();
        ParameterDialog dialog(*setup_, options_, devices_, Hooks(), language_);
        dialog.show();
        QVERIFY(dialog.PrecisionBox()->isChecked());
        QVERIFY(precisionApplied_.empty());
        QTest::mouseClick(dialog.PrecisionBox(), Qt::LeftButton);
        // One click gives exactly one announcement. The box opened checked, so the first click
        // turns precision off.
        QCOMPARE(precisionApplied_, std::vector<bool>{false});
        QTest::mouseClick(dialog.PrecisionBox(), Qt::LeftButton);
        QTest::mouseClick(dialog.PrecisionBox(), Qt::LeftButton);
        QCOMPARE(precisionApplied_, (std::vector<bool>{false, true, false}));
        dialog.reject();
        QCOMPARE(setup_->Mode(), AnalysisMode::Classic);
    }

    void theSpinnerStopsAtItsLimits_data() {
        QTest::addColumn<double>("start");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("shown");
        QTest::newRow("up at 445.00") << 445.0 << int(Qt::Key_Up) << "445.00";
        QTest::newRow("down at 435.00") << 435.0 << int(Qt::Key_Down) << "435.00";
        // Half a unit below the top, a page step ends on the limit and not beyond it.
        QTest::newRow("page up near the top") << 444.5 << int(Qt::Key_PageUp) << "445.00";
        // The setup accepts 447.3, which the field cannot show, so this row starts outside the
        // spinner's range.
        QTest::newRow("beyond the range shows the limit") << 447.3 << int(Qt::Key_Up) << "445.00";
    }
    void theSpinnerStopsAtItsLimits() {
        QFETCH(double, start);
        QFETCH(int, key);
        QFETCH(QString, shown);
        setup_->SetFreqOfA4(start);
        ParameterDialog dialog(*setup_, options_, devices_, Hooks(), language_);
        QTest::keyClick(dialog.A4Field(), static_cast<Qt::Key>(key));
        QCOMPARE(dialog.A4Field()->text(), shown);
        // The setup must end at the number the field shows. For the start at 447.3 this means that
        // the limit reaches the setup too, and not just the text.
        QCOMPARE(setup_->FreqOfA4(), shown.toDouble());
    }

    void nothingCanBeTypedIntoTheA4Field() {
        ParameterDialog dialog(*setup_, options_, devices_, Hooks(), language_);
        dialog.show();
        applied_.clear();
        QTest::keyClicks(dialog.A4Field(), "9");
        QTest::keyClick(dialog.A4Field(), Qt::Key_Backspace);
        // A spin box takes over typed text when it loses the focus, so this would bring out any
        // edit that had got through.
        dialog.A4Field()->clearFocus();
        QCOMPARE(dialog.A4Field()->text(), QString("440.00"));
        QVERIFY(applied_.empty());
    }

    void openStringListRunsAnOctaveEachWay_data() {
        QTest::addColumn<int>("k");
        QTest::addColumn<QString>("entry");
        QTest::newRow("-12") << -12 << "String Inner:D3 - Outer:A3";
        QTest::newRow("-7") << -7 << "String Inner:G3 - Outer:D4  (Zhonghu)";
        QTest::newRow("0") << 0 << "String Inner:D4 - Outer:A4  (Erhu)";
        QTest::newRow("1") << 1 << "String Inner:#D/bE4 - Outer:#A/bB4";
        QTest::newRow("12") << 12 << "String Inner:D5 - Outer:A5";
    }
    void openStringListRunsAnOctaveEachWay() {
        QFETCH(int, k);
        QFETCH(QString, entry);
        ParameterDialog dialog(*setup_, options_, devices_, Hooks(), language_);
        // Offsets -12 to 12 make 25 entries, and offset k is entry k + 12: -12 is the first, 0 is
        // entry 12, and 12 is entry 24.
        QCOMPARE(dialog.StringBox()->count(), 25);
        QCOMPARE(dialog.StringBox()->itemText(k + 12), entry);
    }

    void okSetsTheOffsetAndRepeatingAndCancelDoesNot() {
        {
            // The block ends the first dialog before the second opens on the same setup and
            // options.
            ParameterDialog dialog(*setup_, options_, devices_, Hooks(), language_);
            dialog.StringBox()->setCurrentIndex(5);
            dialog.RepeatingBox()->setChecked(false);
            dialog.reject();
        }
        // The string and repeating choices wait for OK, unlike A4 and the precision box, which
        // take effect at once.
        QCOMPARE(setup_->Tuning(), 0);
        QCOMPARE(options_.recRepeating, 1);
        ParameterDialog dialog(*setup_, options_, devices_, Hooks(), language_);
        dialog.StringBox()->setCurrentIndex(5);
        dialog.RepeatingBox()->setChecked(false);
        QTest::mouseClick(dialog.OkButton(), Qt::LeftButton);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // Entry 5 is turned back into an offset: 5 - 12 = -7.
        QCOMPARE(setup_->Tuning(), -7);
        QCOMPARE(options_.recRepeating, 0);
    }

    void aRecordingSurvivesOkUnlessTheRecordTimeChanged() {
        Record(3);
        {
            // OK with nothing changed must not call the resize hook, because resizing empties the
            // store.
            ParameterDialog dialog(*setup_, options_, devices_, Hooks(), language_);
            dialog.accept();
        }
        QCOMPARE(store_.Count(), 3);
        QCOMPARE(options_.recTimeIndex, 1);

        ParameterDialog dialog(*setup_, options_, devices_, Hooks(), language_);
        dialog.RecordTimeBox()->setCurrentIndex(13);
        dialog.accept();
        QCOMPARE(options_.recTimeIndex, 13);
        // A changed record time does resize the store, so the three blocks are gone and the
        // capacity is that of entry 13.
        QCOMPARE(store_.Count(), 0);
        QCOMPARE(store_.Capacity(), 9695);
    }

    void aStoredRecordTimeBeyondTheTableShowsItsEntryAndKeepsTheRecording() {
        // Set before Record(), so the store is already sized for this out-of-range index when the
        // dialog opens.
        options_.recTimeIndex = 40;
        Record(2);
        ParameterDialog dialog(*setup_, options_, devices_, Hooks(), language_);
        QCOMPARE(dialog.RecordTimeBox()->currentText(), QString("30 Minutes"));
        // The box shows an entry of the table while the option holds 40. Comparing the box's index
        // with 40 would look like a change, and the resize would empty the two blocks.
        dialog.accept();
        QCOMPARE(store_.Count(), 2);
    }

    void inputListsTheDefaultThenEverySourceAndReopensOnlyOnAChange() {
        ParameterDialog dialog(*setup_, options_, devices_, Hooks(), language_);
        QComboBox* input = dialog.InputBox();
        QCOMPARE(input->count(), 3);
        QCOMPARE(input->itemText(0), QString("Default"));
        QCOMPARE(input->itemText(1), QString("Built-in Audio Analog Stereo"));
        QCOMPARE(input->itemText(2), QString("USB Clip-on Microphone"));
        QCOMPARE(input->currentIndex(), 0);
        input->setCurrentIndex(2);
        // Recorded after the choice and before OK, so the count below shows that a new input alone
        // does not resize the store.
        Record(2);
        dialog.accept();
        QCOMPARE(options_.inputDevice, std::string("alsa_input.usb"));
        // The hook gets the source's name, not the description shown in the box, and gets it once.
        QCOMPARE(reopened_, (std::vector<std::string>{"alsa_input.usb"}));
        QCOMPARE(store_.Count(), 2);

        reopened_.clear();
        // A second dialog finds the stored name and opens on that entry. OK without a new choice
        // must not reopen the input.
        ParameterDialog again(*setup_, options_, devices_, Hooks(), language_);
        QCOMPARE(again.InputBox()->currentIndex(), 2);
        again.accept();
        QVERIFY(reopened_.empty());
    }

    void aVanishedSourceShowsAsTheDefaultAndStaysChosenUntilChanged() {
        options_.inputDevice = "alsa_input.unplugged";
        {
            ParameterDialog dialog(*setup_, options_, devices_, Hooks(), language_);
            QCOMPARE(dialog.InputBox()->currentText(), QString("Default"));
            dialog.accept();
        }
        QVERIFY(reopened_.empty());
        // The box showing "Default" is no choice by the user, so OK keeps the stored name, and no
        // message is raised about the missing source.
        QCOMPARE(options_.inputDevice, std::string("alsa_input.unplugged"));
        QVERIFY(messages_.errors.empty());
        QVERIFY(messages_.warnings.empty());

        ParameterDialog dialog(*setup_, options_, devices_, Hooks(), language_);
        // Going to another entry and back ends where the dialog opened. What counts is the choice
        // at OK compared with the one at opening, not whether the box moved in between.
        dialog.InputBox()->setCurrentIndex(1);
        dialog.InputBox()->setCurrentIndex(0);
        dialog.accept();
        QVERIFY(reopened_.empty());
    }

    void setMicVolumeLeavesTheDialogOpen() {
        ParameterDialog dialog(*setup_, options_, devices_, Hooks(), language_);
        dialog.show();
        QTest::mouseClick(dialog.MicVolumeButton(), Qt::LeftButton);
        QCOMPARE(micVolumeRuns_, 1);
        // The button runs its hook and neither accepts nor rejects the dialog.
        QVERIFY(dialog.isVisible());
    }

    // RunParameterDialog() blocks until its dialog closes, so each answer is set up with
    // WhenModal() just before the call: the Default button, then Escape, then Enter.
    void resultsTellHowTheDialogEnded() {
        const ParameterHooks hooks = Hooks();
        WhenModal([](ParameterDialog& d) { QTest::mouseClick(d.DefaultButton(), Qt::LeftButton); });
        QCOMPARE(RunParameterDialog(*setup_, options_, devices_, hooks, language_, nullptr),
                 ParameterDialogResult::Default);
        WhenModal([](ParameterDialog& d) { QTest::keyClick(&d, Qt::Key_Escape); });
        QCOMPARE(RunParameterDialog(*setup_, options_, devices_, hooks, language_, nullptr),
                 ParameterDialogResult::Cancelled);
        WhenModal([](ParameterDialog& d) { QTest::keyClick(&d, Qt::Key_Return); });
        QCOMPARE(RunParameterDialog(*setup_, options_, devices_, hooks, language_, nullptr),
                 ParameterDialogResult::Accepted);
    }

    // Through the control panel: Default restores the defaults and the dialog opens again
    // showing them.
    void defaultReopensTheDialogWithTheDefaults() {
        // Declared before the engine, which is given its executor, so the queue is destroyed after
        // the engine.
        NoticeQueue loop;
        // The panel works on context_, so this test uses that setup and not setup_.
        PlayerSetup& setup = context_.Setup();
        AudioEngine engine(devices_, messages_, loop.Executor(), setup);
        setup.SetFreqOfA4(443.0);
        setup.SetTuning(-7);
        AudioOptions& options = engine.Options();
        options = AudioOptions{6, 0, ""};
        const ParameterHooks hooks = Hooks();
        QStringList shown;
        int runs = 0;
        PanelHooks panelHooks;
        // Starting audio does nothing here; the panel only needs the engine's options and setup.
        panelHooks.startAudio = [](ControlPanel&) {};
        // The panel calls this once per opening, so each call sets up its own answer before it
        // blocks in the dialog.
        panelHooks.runParameterDialog = [&] {
            WhenModal([&shown, &runs](ParameterDialog& d) {
                shown << d.A4Field()->text() << d.StringBox()->currentText()
                      << QString::number(d.RecordTimeBox()->currentIndex())
                      << (d.RepeatingBox()->isChecked() ? "on" : "off");
                // The first dialog is answered with Default and later ones with OK. Default every
                // time would make the panel open the dialog without end.
                QTest::mouseClick(++runs == 1 ? d.DefaultButton() : d.OkButton(), Qt::LeftButton);
            });
            return RunParameterDialog(setup, options, devices_, hooks, language_, nullptr);
        };
        ControlPanel panel(test::PanelAudioOf(engine), *context_, nullptr, panelHooks);
        QTest::mouseClick(panel.ParametersButton(), Qt::LeftButton);
        // The click returns after both dialogs have closed, since each runs modally inside it.
        QCOMPARE(runs, 2);
        // Four texts per opening: first the values set above, then the defaults, read from the
        // widgets before the button is pressed.
        QCOMPARE(shown, (QStringList{"443.00", "String Inner:G3 - Outer:D4  (Zhonghu)", "6", "off",
                                     "440.00", "String Inner:D4 - Outer:A4  (Erhu)", "1", "on"}));
        QCOMPARE(setup.FreqOfA4(), 440.0);
        QCOMPARE(setup.Tuning(), 0);
        QCOMPARE(options.recRepeating, 1);
    }

    // On the program's setup and hooks: each A4 step publishes a whole table the analysis can
    // take, the mode reaches the analysis and the store at once, a new record time empties and
    // resizes the store, a new input reopens capture on it.
    void engineHooksActOnTheEngine() {
        NoticeQueue loop;
        PlayerSetup& setup = context_.Setup();
        // context_ is not renewed between tests, so A4 may still hold an earlier test's value.
        setup.SetFreqOfA4(440.0);
        AudioEngine engine(devices_, messages_, loop.Executor(), setup);
        engine.Start("no memory");
        {
            ParameterDialog dialog(setup, engine.Options(), devices_,
                                   EngineParameterHooks(test::ParameterAudioOf(engine), *context_),
                                   language_);
            // Plays a reader that took the table before the change and goes on using it.
            const std::shared_ptr<const NoteTable> before = setup.Reference().CurrentTable();
            StepUp(dialog, 2);
            // The steps put a new table in place; the one held in `before` keeps 440.0. Entry
            // kA4Index shows that the notes were computed anew and not just the stored A4.
            QCOMPARE(setup.Reference().CurrentTable()->FreqOfA4(), 440.2);
            QCOMPARE(setup.Reference().CurrentTable()->NoteFrequency(kA4Index), 440.2);
            QCOMPARE(before->FreqOfA4(), 440.0);  // a reader's table stays whole
            // The value is in the settings store before OK, so it is kept however the dialog ends.
            QCOMPARE(ReadFreqOfA4(context_.Store()), 440.2);
            QVERIFY(!dialog.PrecisionBox()->isChecked());
            dialog.PrecisionBox()->setChecked(true);
            QCOMPARE(engine.Analyzer().Mode(), AnalysisMode::Precision);
            QCOMPARE(ReadAnalysisMode(context_.Store()), AnalysisMode::Precision);
            dialog.PrecisionBox()->setChecked(false);
            QCOMPARE(engine.Analyzer().Mode(), AnalysisMode::Classic);
            QCOMPARE(ReadAnalysisMode(context_.Store()), AnalysisMode::Classic);
            // The record time and the input are only chosen here; accept() puts them into effect.
            dialog.RecordTimeBox()->setCurrentIndex(2);
            dialog.InputBox()->setCurrentIndex(1);
            dialog.accept();
        }
        QCOMPARE(engine.Store().Capacity(), RecordTimeRingBlocks(2));
        QCOMPARE(engine.Options().inputDevice, std::string("alsa_input.pci"));
        // The last input opened on the devices is the chosen source, and it is already running, so
        // capture was reopened and not just noted in the options.
        QCOMPARE(devices_.LastInput()->SourceName(), std::string("alsa_input.pci"));
        QVERIFY(devices_.LastInput()->IsStarted());
        engine.Stop();
        // Runs the notices still queued after the stop, while the engine that posted them exists.
        loop.RunPending();
    }

    void nothingIsClippedOrOverlapsInAnyLanguage_data() {
        QTest::addColumn<int>("code");
        QTest::newRow("English") << int(kLanguageCodeEnglish);
        QTest::newRow("Chinese") << int(kLanguageCodeChinese);
        QTest::newRow("Japanese") << int(kLanguageCodeJapanese);
    }
    void nothingIsClippedOrOverlapsInAnyLanguage() {
        QFETCH(int, code);
        language_ = UiLanguageFromCode(static_cast<std::uint16_t>(code));
        // Selects an entry that carries an instrument name, which makes it longer than the plain
        // ones.
        setup_->SetTuning(-7);
        ParameterDialog dialog(*setup_, options_, devices_, Hooks(), language_);
        dialog.show();
        QVector<QWidget*> controls;
        // Direct children have geometry in the dialog's own coordinates, so they can be compared
        // with its rect() and with each other.
        for (QWidget* child : dialog.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            QVERIFY2(dialog.rect().contains(child->geometry()), qPrintable(child->objectName()));
            // Group boxes are drawn around other controls, so they are checked against the
            // dialog's edge but left out of the overlap check.
            if (qobject_cast<QGroupBox*>(child) == nullptr) {
                controls << child;
            }
        }
        for (QWidget* control : controls) {
            for (QWidget* other : controls) {
                QVERIFY2(control == other || !control->geometry().intersects(other->geometry()),
                         qPrintable(control->objectName() + " / " + other->objectName()));
            }
            // The input box lists device names, whose length the layout cannot know, so its
            // preferred width is not checked.
            if (qobject_cast<QComboBox*>(control) != dialog.InputBox()) {
                QVERIFY2(control->sizeHint().width() <= control->width(),
                         qPrintable(control->objectName()));
            }
        }
    }

    void textsFollowTheLanguage_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<QStringList>("texts");
        // The texts in the order the test collects them: window title, Default button, microphone
        // button, the four group titles, the repeating box, the first input entry, and the current
        // record time.
        QTest::newRow("English") << int(kLanguageCodeEnglish)
                                 << QStringList{"Set Parameter",
                                                "Default",
                                                "Set Mic Volume",
                                                "Frequency of (A4) ",
                                                "Open String Tuning",
                                                "Record Time",
                                                "Input",
                                                "Repeating",
                                                "Default",
                                                "1 Minute"};
        QTest::newRow("Chinese") << int(kLanguageCodeChinese)
                                 << QStringList{"设定参数", "默认",     "設定麦克风音量",
                                                "频率(A4)", "空弦音高", "录音时间",
                                                "输入",     "循环录音", "默认",
                                                "1 分"};
        QTest::newRow("Japanese") << int(kLanguageCodeJapanese)
                                  << QStringList{"パラメータ設定", "デフォルト",
                                                 "マイク音量設定", "周波数(A4)",
                                                 "開放弦音高",     "録音時間",
                                                 "入力",           "繰返録音",
                                                 "デフォルト",     "1 分"};
    }
    void textsFollowTheLanguage() {
        QFETCH(int, code);
        QFETCH(QStringList, texts);
        language_ = UiLanguageFromCode(static_cast<std::uint16_t>(code));
        ParameterDialog dialog(*setup_, options_, devices_, Hooks(), language_);
        QStringList seen{dialog.windowTitle(), dialog.DefaultButton()->text(),
                         dialog.MicVolumeButton()->text()};
        // findChildren() returns the group boxes in the order of the dialog's children, so a
        // change in the order they are created breaks the comparison even if every title is right.
        for (const QGroupBox* group : dialog.findChildren<QGroupBox*>()) {
            seen << group->title();
        }
        seen << dialog.RepeatingBox()->text() << dialog.InputBox()->itemText(0)
             << dialog.RecordTimeBox()->currentText();
        QCOMPARE(seen, texts);
        QCOMPARE(dialog.OkButton()->text(), QString("OK"));
        const QString zhonghu = dialog.StringBox()->itemText(5);
        // Chinese and Japanese share this wording for the strings, so one prefix serves both; the
        // English entries are checked in the test of the string list.
        QVERIFY2(code == kLanguageCodeEnglish || zhonghu.startsWith(QString("内弦:G3 - 外弦:D4")),
                 qPrintable(zhonghu));
    }
};

QTEST_MAIN(DlgSetTest)
#include "parameter_dialog_test.moc"
