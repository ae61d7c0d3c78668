// The player window against a recorder of its requests: what each button, the slider, drops,
// keys and closing ask of the playback thread, and what the window shows of its reports.
// A last test runs it on the real playback thread with a virtual output.

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "app/texts/ui_language.h"
#include "platform/virtual_audio_device.h"
#include "player/file_play_thread.h"
#include "player/mp3_decoder.h"
#include "tests/support/modal_answer.h"
#include "tests/support/recorded_messages.h"
#include "tests/support/test_context.h"
#include "tests/support/wav_bytes.h"
#include "ui/common/dialog_units.h"
#include "ui/tools/loop_markers.h"
#include "ui/tools/player_button.h"
#include "ui/tools/player_dialog.h"

using namespace tonvara;

namespace {

// Calls from the window become short texts appended to requests, in the order they came, and the
// tests compare these texts whole, so changing a format here means changing the expectations too.
// Nothing is played: state stays as it is until a test edits it, which is how a test acts out the
// thread having started, paused or stopped.
class RecordingControl final : public FilePlayControl {
  public:
    void Start() override {
        running = true;
        requests.push_back("start");
    }
    void Quit() override {
        running = false;
        requests.push_back("quit");
    }
    bool IsRunning() const override { return running; }
    // The channel given here is the way back to the window, so Report() works only after a file
    // was opened. A later Open replaces the channel with the newer one.
    void Open(std::string path, std::shared_ptr<PlayerReportChannel> reports) override {
        channel = std::move(reports);
        requests.push_back("open " + path);
    }
    void Play(std::uint64_t position) override {
        requests.push_back("play " + std::to_string(position));
    }
    void Pause() override { requests.push_back("pause"); }
    void Resume() override { requests.push_back("resume"); }
    void Stop(bool forSeek) override { requests.push_back(forSeek ? "seek stop" : "stop"); }
    void Query() override { requests.push_back("query"); }
    // Percent first, then semitones: 90 % lowered by two semitones reads "tempo 90 -2".
    void SetTempo(TempoSetting setting) override {
        requests.push_back("tempo " + std::to_string(setting.percent) + " " +
                           std::to_string(setting.semitones));
    }
    // Switched on, from frame 5000 to 10000, three times with 1.5 s between, this reads "loop on
    // 5000-10000 x3 pause 1500". A mark not set yet reads 0, and x0 is what the window shows as ∞.
    void SetLoop(const LoopSpan& loop) override {
        requests.push_back("loop " + std::string(loop.on ? "on " : "off ") +
                           std::to_string(loop.a) + "-" + std::to_string(loop.b) + " x" +
                           std::to_string(loop.repeats) + " pause " + std::to_string(loop.pauseMs));
    }
    void MarkLoop(LoopEnd end) override {
        requests.push_back(end == LoopEnd::kStart ? "mark A" : "mark B");
    }
    const FilePlaybackState& State() const override { return state; }

    // Reports as the thread would, and lets the window handle them.
    void Report(FilePlayReport report) {
        // The report reaches the window through Qt's event queue, and sending the posted events at
        // once lets a test check the window on its next line. Whatever the window reads from
        // State() while handling it must therefore be set before this call.
        channel->Report(std::move(report));
        QCoreApplication::sendPostedEvents();
    }
    // Hands over the list and leaves it empty, so a comparison covers just what was asked since
    // the Take() before it.
    std::vector<std::string> Take() { return std::exchange(requests, {}); }

    bool running = false;
    // Edited by the tests directly. Play(), Pause(), Resume() and Stop() leave it alone, so a test
    // that clicks a button must set playing or paused itself before the next step that depends on
    // it.
    FilePlaybackState state;
    // Shared with the window's side, so a test can keep a copy and report through it after the
    // window has gone.
    std::shared_ptr<PlayerReportChannel> channel;
    std::vector<std::string> requests;
};

// What the window tells the engine about listening.
class ListeningSpy final : public ListeningChoice {
  public:
    // Told as the number of the choice: 0 is the recording, 1 is "Me" and 2 is "Both".
    void SetListenTo(ListenTo listenTo) override {
        this->listenTo = listenTo;
        told.push_back("listen " + std::to_string(static_cast<int>(listenTo)));
    }
    ListenTo Listening() const override { return listenTo; }
    void SetPlayedFile(std::string name) override { told.push_back("file " + name); }
    std::vector<std::string> Take() { return std::exchange(told, {}); }

    ListenTo listenTo = ListenTo::Recording;
    std::vector<std::string> told;
};

// The 180-second 44100 Hz 16-bit stereo clip.
constexpr std::uint64_t kClipLength = 31752000;

}  // namespace

// QTest runs init() and cleanup() around each test and each data row, so these get a new control
// and window. The context and the listening spy live as long as the whole object: settings written
// and choices told by one test are still there for the next, and only the recorded messages are
// cleared in between.
class PlayerDialogTest : public QObject {
    Q_OBJECT

    std::unique_ptr<RecordingControl> control_;
    ListeningSpy listening_;
    // Turns null by itself when the window is deleted, which closing leads to. The tests wait for
    // that, and cleanup() can delete it again without harm.
    QPointer<PlayerDialog> window_;
    test::TestContext context_;
    // Refers into context_, so it has to be declared after it.
    test::RecordedMessages& messages_ = context_.messages;

    // Finds a control by its object name, which ties these tests to the names set in the window. A
    // missing or wrongly typed one ends the whole run through qFatal, so callers use the result
    // without a null check.
    template <typename T = QWidget>
    T* Child(const char* name) {
        auto* child = window_->findChild<T*>(name);
        if (child == nullptr) {
            qFatal("no child %s", name);
        }
        return child;
    }
    QSlider* Slider() { return Child<QSlider>("positionSlider"); }
    QString Time() { return Child<QLabel>("timeText")->text(); }
    void Click(const char* name) { QTest::mouseClick(Child(name), Qt::LeftButton); }
    // The three buttons must be enabled or disabled together. A disagreement ends the run rather
    // than giving an answer that is true for one of them.
    bool PlayingButtonsEnabled() {
        const bool play = Child("playButton")->isEnabled();
        if (Child("pauseButton")->isEnabled() != play || Child("stopButton")->isEnabled() != play) {
            qFatal("play, pause and stop disagree");
        }
        return play;
    }
    // A loaded 180-second clip, stopped.
    void LoadClip() {
        // Opening comes first because it hands over the channel that the two reports below need.
        window_->OpenFile("/music/piece.mp3");
        control_->state.kind = LoadedKind::kMp3;
        // Bytes per frame, by which the window turns slider positions into loop frames: 40000 on
        // the slider is frame 10000.
        control_->state.blockAlign = 4;
        control_->state.samplesPerSec = 44100;
        // This report brings the length for the slider's range. The kOpened after it ends the
        // loading, and comes after a failed load as well, so the loaded kind in the state has to
        // be right before it.
        control_->Report({FilePlayReport::Kind::kLoaded, 0, kClipLength, {}});
        control_->Report({FilePlayReport::Kind::kOpened, 0, 0, {}});
        // Drops the "open" request, so that a test's own expectations start from an empty list.
        control_->Take();
    }
    void Drop(const QList<QUrl>& urls) {
        QMimeData data;
        data.setUrls(urls);
        // Both events are sent by hand, with no real drag behind them, so whether the window
        // accepts the drag has to be checked here before the drop is sent. The QVERIFY leaves only
        // this helper when it fails; the calling test runs on, already marked as failed.
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(window_, &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(window_, &drop);
    }

  private slots:
    void init() {
        messages_.Clear();
        control_ = std::make_unique<RecordingControl>();
        OpenPlayerWindow(window_, *control_, listening_, *context_, nullptr);
        // Mouse clicks, focus and geometry mean something only once the window is really on the
        // screen.
        QVERIFY(QTest::qWaitForWindowExposed(window_));
    }
    void cleanup() {
        // The window goes before the control, because it was given a reference to it.
        delete window_;
        control_.reset();
    }

    void opensStoppedWithNothingLoaded() {
        QCOMPARE(control_->Take(), (std::vector<std::string>{"start"}));
        QCOMPARE(window_->windowTitle(), QString("MP3 Player"));
        QVERIFY(window_->windowFlags().testFlag(Qt::Tool));
        QCOMPARE(Time(), QString("00:00.00"));
        QVERIFY(Child("openButton")->isEnabled());
        QVERIFY(!PlayingButtonsEnabled());
        QCOMPARE(Child("playButton")->size(), QSize(20, 20));
        // With no file there is no format to turn bytes into time, so the conversion answers with
        // dashes, although the label itself starts at zero.
        QCOMPARE(window_->TimeText(0), QString("--:--.--"));
    }

    void captionFollowsTheLanguage_data() {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("caption");
        // QTest checks a value's type against its column when the row is added, so the language
        // constant is made an int here and cast back to 16 bits in the test.
        QTest::newRow("Chinese") << int{kLanguageCodeChinese} << QString("MP3 播放器");
        QTest::newRow("Japanese") << int{kLanguageCodeJapanese} << QString("MP3 プレーヤー");
    }
    void captionFollowsTheLanguage() {
        QFETCH(int, language);
        QFETCH(QString, caption);
        // The language belongs to the context, so this test builds a window of its own beside the
        // one from init(). Being declared last, the window is destroyed first, before the control
        // and context it refers to.
        test::TestContext context(UiLanguageFromCode(static_cast<std::uint16_t>(language)));
        RecordingControl control;
        PlayerDialog window(control, listening_, *context, nullptr);
        QCOMPARE(window.windowTitle(), caption);
    }

    void openingAgainOnlyShowsTheWindow() {
        PlayerDialog* first = window_;
        OpenPlayerWindow(window_, *control_, listening_, *context_, nullptr);
        QCOMPARE(window_.data(), first);
        // A single "start" shows that the second opening did not start the thread again.
        QCOMPARE(control_->Take(), (std::vector<std::string>{"start"}));
    }

    void loadReportsSetTheRangeAndTheButtons() {
        LoadClip();
        QCOMPARE(Slider()->maximum(), int(kClipLength));
        QVERIFY(PlayingButtonsEnabled());

        // A failed load: the reader's message, then no file.
        control_->state.kind = LoadedKind::kNone;
        // The failure brings the text to warn with; the kOpened after it, with no kind in the
        // state, is what must leave the buttons disabled.
        control_->Report({FilePlayReport::Kind::kLoadFailed, 0, 0, kMp3BadFormat});
        control_->Report({FilePlayReport::Kind::kOpened, 0, 0, {}});
        QCOMPARE(messages_.warnings, (std::vector<std::string>{kMp3BadFormat}));
        QVERIFY(!PlayingButtonsEnabled());
        QCOMPARE(Slider()->maximum(), int(kClipLength));  // as before
    }

    // A damaged file once played in part without a word in the window.
    void damageInALoadedFileIsSaidOnce() {
        LoadClip();
        DamageReport damage;
        // The lengths are added up, 0.13 + 0.5 = 0.63 s, and the place is the start of the first
        // stretch, 4.99 s. The third numbers do not appear in the message.
        damage.stretches = {{4.99, 0.13, 2048}, {61.5, 0.5, 8000}};
        control_->Report({FilePlayReport::Kind::kDamaged, 0, kClipLength, {}, damage});
        QCOMPARE(messages_.warnings,
                 (std::vector<std::string>{"Part of this file is damaged: 0.63 s of sound in all "
                                           "were skipped, the first at 4.99 s."}));
        QVERIFY(PlayingButtonsEnabled());
    }

    void dropLoadsTheFirstFileOnlyAndPlaysNothing() {
        // Discards the "start" left from init().
        control_->Take();
        Drop({QUrl::fromLocalFile("/music/one.mp3"), QUrl::fromLocalFile("/music/two.wav"),
              QUrl::fromLocalFile("/music/three.mp3")});
        QCOMPARE(control_->Take(), (std::vector<std::string>{"open /music/one.mp3"}));
    }

    void openButtonStopsThenLoadsTheChosenFile() {
        control_->Take();
        // Only an existing file can be chosen.
        const QString chosen = QDir::tempPath() + "/player_dialog_chosen.mp3";
        // An empty file is enough, since the control records the path and reads nothing.
        test::WriteFile(chosen.toStdString(), {});
        QString filters;
        // The chooser runs its own loop: answer it from there once it shows, as a player would
        // by typing the file's whole path. (It opens in the folder Qt remembers from the last
        // chooser, or else the working folder; a name chosen with selectFile() from another
        // folder is not taken while the name field has the focus.)
        test::ModalAnswer<QFileDialog> answer([&](QFileDialog& chooser) {
            filters = chooser.nameFilters().join(";;");
            // This is the object name inside Qt's own chooser; a native one of the desktop would
            // have no such child.
            auto* name = chooser.findChild<QLineEdit*>("fileNameEdit");
            QVERIFY(name != nullptr);
            name->setText(chosen);
            static_cast<QDialog&>(chooser).accept();  // the chooser's own accept is protected
        });
        Click("openButton");
        QVERIFY2(answer.InTime(), qPrintable(answer.Failure()));
        QCOMPARE(filters, QString("MP3(*.mp3);;WAV(*.wav);;All Files (*.*)"));
        QCOMPARE(control_->Take(),
                 (std::vector<std::string>{"stop", "open " + chosen.toStdString()}));
    }

    void playPauseResumeAndStop() {
        LoadClip();
        Slider()->setValue(1000);
        Click("playButton");
        // The position played from is the slider's value, taken as it stands.
        QCOMPARE(control_->Take(), (std::vector<std::string>{"play 1000"}));
        control_->state.playing = true;
        Click("pauseButton");
        control_->state.paused = true;
        // The same button asks for "resume" instead of "play" because the state now says both
        // playing and paused.
        Click("playButton");  // resumes from the paused point
        control_->state.paused = false;
        QCOMPARE(control_->Take(), (std::vector<std::string>{"pause", "resume"}));

        // A playing thread reports position 0 itself: the slider waits for it.
        Click("stopButton");
        QCOMPARE(control_->Take(), (std::vector<std::string>{"stop"}));
        // While the state still says playing, Stop resets the time at once but leaves the slider
        // at 1000. The position report below, sent once playing is false, is what brings it to 0.
        QCOMPARE(Slider()->value(), 1000);
        QCOMPARE(Time(), QString("00:00.00"));
        control_->state.playing = false;
        control_->Report({FilePlayReport::Kind::kPosition, 0, kClipLength, {}});
        QCOMPARE(Slider()->value(), 0);

        // Stopped already: the slider goes back at once.
        Slider()->setValue(500);
        Click("stopButton");
        QCOMPARE(Slider()->value(), 0);
    }

    void playWithoutAFileAsksNothing() {
        control_->Take();
        Click("playButton");  // disabled
        // Calls the button directly as well, so the test does not rest on the mouse click alone
        // being refused.
        window_->findChild<PlayerButton*>("playButton")->click();
        QVERIFY(control_->Take().empty());
    }

    void timerQueriesOnlyWhilePlaying() {
        LoadClip();
        // The tick is called by hand to avoid waiting for a timer. Three ticks give two queries:
        // none while stopped, one while playing, and one while paused, since a paused file still
        // counts as playing.
        window_->OnQueryTick();
        control_->state.playing = true;
        window_->OnQueryTick();
        control_->state.paused = true;
        window_->OnQueryTick();
        QCOMPARE(control_->Take(), (std::vector<std::string>{"query", "query"}));
    }

    void positionReportsMoveTheSliderAndTheTime() {
        LoadClip();
        // 15876000 bytes at 44100 × 4 = 176400 bytes a second is 90 s, hence 01:30.00.
        control_->Report({FilePlayReport::Kind::kPosition, 15876000, kClipLength, {}});
        QCOMPARE(Slider()->value(), 15876000);
        QCOMPARE(Time(), QString("01:30.00"));
        // A length the slider does not have yet becomes its range.
        control_->Report({FilePlayReport::Kind::kPosition, 100, 400, {}});
        QCOMPARE(Slider()->maximum(), 400);
        QCOMPARE(Slider()->value(), 100);
    }

    void grabbingTheSliderStopsForASeekAndShowsTheTimeOnRelease() {
        LoadClip();
        control_->state.playing = true;
        QSlider* slider = Slider();
        control_->Report({FilePlayReport::Kind::kPosition, 1000, kClipLength, {}});
        // Where the handle lies depends on the style, so the test asks the style with the slider's
        // own range and value. A press beside the handle would not be a grab.
        QStyleOptionSlider option;
        option.initFrom(slider);
        option.orientation = Qt::Horizontal;
        option.minimum = slider->minimum();
        option.maximum = slider->maximum();
        option.sliderPosition = slider->value();
        const QPoint handle =
            slider->style()
                ->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, slider)
                .center();
        QTest::mousePress(slider, Qt::LeftButton, {}, handle);
        QCOMPARE(control_->Take(), (std::vector<std::string>{"seek stop"}));
        // Acts out the thread having obeyed the seek stop, so that Play later asks for a new start
        // from the slider's place.
        control_->state.playing = false;
        const QPoint dropped = handle + QPoint(slider->width() / 2, 0);
        QTest::mouseMove(slider, dropped);
        QTest::mouseRelease(slider, Qt::LeftButton, {}, dropped);
        // Moving by half the width lands near the middle, but the exact value varies with the
        // style and size. A third of the clip is a bound loose enough for that.
        QVERIFY(slider->value() > int(kClipLength) / 3);
        QCOMPARE(Time(), window_->TimeText(std::uint64_t(slider->value())));
        // Guards the comparison above, which would also hold if both texts had stayed at zero.
        QVERIFY(Time() != "00:00.00");
        Click("playButton");
        QCOMPARE(control_->Take(),
                 (std::vector<std::string>{"play " + std::to_string(slider->value())}));
    }

    // The graph's spectrum stays in sight: never centred over the window it was opened from.
    void opensBesideTheWindowItIsOpenedFrom_data() {
        QTest::addColumn<QRect>("owner");
        QTest::addColumn<QPoint>("place");
        // The player is 300 by 70 on a 1920 by 1080 screen. It starts at the owner's right edge, x
        // = 800, with the lower edges level: y = 430 - 70 = 360.
        QTest::newRow("room on the right") << QRect(0, 0, 800, 430) << QPoint(800, 430 - 70);
        // The owner ends at x = 1920, so nothing fits on its right. On the left the player starts
        // at 1100 - 300 = 800, and y = 100 + 430 - 70 = 460.
        QTest::newRow("room on the left only") << QRect(1100, 100, 820, 430) << QPoint(800, 460);
        QTest::newRow("no room beside: over the lower right corner")
            << QRect(0, 0, 1920, 1080) << QPoint(1920 - 300, 1080 - 70);
        // Level with the owner's lower edge would be y = 1050 + 430 - 70 = 1410, below the screen,
        // so it is held at 1080 - 70 = 1010.
        QTest::newRow("low on the screen: kept on it")
            << QRect(100, 1050, 800, 430) << QPoint(900, 1080 - 70);
    }
    void opensBesideTheWindowItIsOpenedFrom() {
        QFETCH(QRect, owner);
        QFETCH(QPoint, place);
        QCOMPARE(PlayerPlace(owner, QSize(300, 70), QRect(0, 0, 1920, 1080)), place);
    }

    void enterAndEscapeDoNothing() {
        // A plain QDialog closes on Escape and presses its default button on Return or Enter. The
        // keys go to the slider too, since a child that ignores a key passes it up to the window.
        for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
            QTest::keyClick(window_, key);
            QTest::keyClick(Slider(), key);
        }
        QVERIFY(window_->isVisible());
        QCOMPARE(control_->Take(), (std::vector<std::string>{"start"}));
    }

    void closingStopsEndsTheThreadAndHearsNoMore() {
        LoadClip();
        // Keeps the channel alive beyond the window, as a thread still finishing its work would.
        std::shared_ptr<PlayerReportChannel> channel = control_->channel;
        window_->close();
        QCOMPARE(control_->Take(), (std::vector<std::string>{"stop", "quit"}));
        // The window is deleted through the event loop after close() returns, so this has to wait
        // instead of checking once.
        QTRY_VERIFY(window_.isNull());
        channel->Report({FilePlayReport::Kind::kLoadFailed, 0, 0, "late"});
        QCoreApplication::sendPostedEvents();
        QVERIFY(messages_.warnings.empty());

        // The next opening is a new window with a new thread.
        OpenPlayerWindow(window_, *control_, listening_, *context_, nullptr);
        QCOMPARE(control_->Take(), (std::vector<std::string>{"start"}));
        QVERIFY(!PlayingButtonsEnabled());
    }

    // The practice controls sit below the original ones, which keep the template's places.
    void tempoAndTranspositionGoToThePlayback() {
        LoadClip();
        const DialogUnits du(window_->fontMetrics());
        QCOMPARE(Slider()->geometry(), du.Rect(41, 20, 138, 12));
        auto* tempo = Child<QSpinBox>("tempoBox");
        auto* transpose = Child<QSpinBox>("transposeBox");
        // The position is mapped to the window, which holds even if the box sits inside another
        // widget.
        QVERIFY(tempo->mapTo(window_, QPoint(0, 0)).y() >= du.Y(35));
        QCOMPARE(tempo->accessibleName(), QString("Tempo"));
        QCOMPARE(transpose->accessibleName(), QString("Transpose"));
        QCOMPARE(tempo->minimum(), 50);
        QCOMPARE(tempo->maximum(), 150);
        QCOMPARE(transpose->text(), QString("0"));

        tempo->setFocus();
        // One step is 5 %, so two presses go from 100 to 95 and then 90. A change to either box
        // sends both numbers.
        QTest::keyClick(tempo, Qt::Key_Down);
        QTest::keyClick(tempo, Qt::Key_Down);
        transpose->setValue(-2);
        QCOMPARE(transpose->text(), QString("-2"));
        transpose->setValue(3);
        QCOMPARE(transpose->text(), QString("+3"));
        QCOMPARE(control_->Take(), (std::vector<std::string>{"tempo 95 0", "tempo 90 0",
                                                             "tempo 90 -2", "tempo 90 3"}));
    }

    // Stopped, A and B are set where the slider stands (frames of the 4-byte clip); a mark on
    // the wrong side swaps the two; B switches the loop on; the box, the count and the pause
    // follow; a new file forgets the marks.
    void loopMarksWhileStoppedFollowTheSlider() {
        LoadClip();
        QVERIFY(!Child("loopBox")->isEnabled());
        Slider()->setValue(40000);
        Click("markAButton");
        // 40000 bytes / 4 = frame 10000. With B not set the loop stays off.
        QCOMPARE(control_->Take(), (std::vector<std::string>{"loop off 10000-0 x0 pause 0"}));
        // Frame 5000 lies before A, so setting B here must give 5000-10000 and not a backward
        // span.
        Slider()->setValue(20000);
        // Qt gives shortcuts only to the active window, so the key presses below depend on this.
        window_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window_));
        QTest::keyClick(window_, Qt::Key_B);
        QTest::qWait(200);  // a shortcut presses its button as a click does: a moment later
        QCOMPARE(control_->Take(), (std::vector<std::string>{"loop on 5000-10000 x0 pause 0"}));
        QVERIFY(Child("loopBox")->isEnabled());
        QVERIFY(Child<QCheckBox>("loopBox")->isChecked());
        QTest::keyClick(window_, Qt::Key_L);
        QTest::qWait(200);
        Child<QSpinBox>("repeatsBox")->setValue(3);
        Child<QDoubleSpinBox>("pauseBox")->setValue(1.5);
        // L switches the loop off but keeps its marks, and later changes still send the whole
        // loop. The pause box is in seconds, the request in milliseconds: 1.5 becomes 1500.
        QCOMPARE(control_->Take(), (std::vector<std::string>{"loop off 5000-10000 x0 pause 0",
                                                             "loop off 5000-10000 x3 pause 0",
                                                             "loop off 5000-10000 x3 pause 1500"}));
        QCOMPARE(Child<QSpinBox>("repeatsBox")->text(), QString("3×"));
        Child<QSpinBox>("repeatsBox")->setValue(0);
        QCOMPARE(Child<QSpinBox>("repeatsBox")->text(), QString("∞"));

        window_->OpenFile("/music/other.mp3");
        control_->Report({FilePlayReport::Kind::kLoaded, 0, kClipLength, {}});
        QVERIFY(!Child("loopBox")->isEnabled());
        QVERIFY(!Child<LoopMarkers>("loopMarkers")->A());
    }

    // A letter typed in a number box is the window's key, so A, B and L work straight after the
    // tempo was set; digits still go into the box.
    void lettersTypedInANumberBoxAreTheWindowsKeys() {
        LoadClip();
        window_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window_));
        auto* tempo = Child<QSpinBox>("tempoBox");
        tempo->setFocus();
        tempo->selectAll();
        // The expectations below hold a single tempo request, for 80: the half-typed 8 must not be
        // sent as a tempo.
        QTest::keyClicks(tempo, "80");
        QTest::keyClick(tempo, Qt::Key_Return);
        QCOMPARE(tempo->value(), 80);
        // A shortcut presses its button as a click does: a moment later.
        for (const auto& [box, key, at] :
             {std::tuple{"tempoBox", Qt::Key_A, 40000}, std::tuple{"pauseBox", Qt::Key_B, 80000},
              std::tuple{"repeatsBox", Qt::Key_L, 80000}}) {
            Slider()->setValue(at);
            Child(box)->setFocus();
            QTest::keyClick(Child(box), key);
            QTest::qWait(200);
        }
        // The slider is moved before each letter, so A falls on 40000 / 4 = frame 10000 and B on
        // 80000 / 4 = 20000. L then switches off the loop that B had switched on.
        QCOMPARE(control_->Take(),
                 (std::vector<std::string>{"tempo 80 0", "loop off 10000-0 x0 pause 0",
                                           "loop on 10000-20000 x0 pause 0",
                                           "loop off 10000-20000 x0 pause 0"}));
        QCOMPARE(Child<QSpinBox>("repeatsBox")->text(), QString("∞"));
    }

    // Playing, A and B go to the thread, which answers with where the file is heard; the mark
    // is set there.
    void loopMarksWhilePlayingAreWhereTheThreadHearsTheFile() {
        LoadClip();
        control_->state.playing = true;
        Click("markAButton");
        // No loop request yet: the click only asks for the mark, and the loop goes out when the
        // answer comes back.
        QCOMPARE(control_->Take(), (std::vector<std::string>{"mark A"}));
        control_->Report({FilePlayReport::Kind::kLoopStartMarked, 400000, kClipLength, {}});
        control_->Report({FilePlayReport::Kind::kLoopEndMarked, 800000, kClipLength, {}});
        QCOMPARE(control_->Take(), (std::vector<std::string>{"loop off 100000-0 x0 pause 0",
                                                             "loop on 100000-200000 x0 pause 0"}));
        // The markers keep bytes, as the slider does, while the requests above carry the same
        // places divided by 4.
        QCOMPARE(*Child<LoopMarkers>("loopMarkers")->A(), 400000);
        QCOMPARE(*Child<LoopMarkers>("loopMarkers")->B(), 800000);
    }

    // The markers stand under the slider's handle at their places; dragging B moves it, and the
    // keys move the chosen marker by a tenth of a second (17640 bytes of the clip).
    void loopMarkersAreDraggedOnTheSlidersScale() {
        LoadClip();
        control_->state.playing = true;
        control_->Report(
            {FilePlayReport::Kind::kLoopStartMarked, kClipLength / 4, kClipLength, {}});
        control_->Report({FilePlayReport::Kind::kLoopEndMarked, kClipLength / 2, kClipLength, {}});
        control_->Take();
        auto* markers = Child<LoopMarkers>("loopMarkers");
        QCOMPARE(markers->accessibleName(), QString("Loop markers"));
        QStyleOptionSlider option;
        option.initFrom(Slider());
        option.orientation = Qt::Horizontal;
        option.minimum = 0;
        option.maximum = Slider()->maximum();
        // Asks the style where the handle would be if the slider stood at B, which is where the
        // marker must be drawn.
        option.sliderPosition = int(kClipLength / 2);
        const QRect handle = Slider()->style()->subControlRect(QStyle::CC_Slider, &option,
                                                               QStyle::SC_SliderHandle, Slider());
        const int bx = Slider()->mapTo(window_, handle.center()).x() - markers->x();
        // Pressed two pixels off the middle, so the marker must be grabbed near its place and not
        // just exactly on it.
        QTest::mousePress(markers, Qt::LeftButton, {}, QPoint(bx + 2, 4));
        QTest::mouseMove(markers, QPoint(bx + 60, 4));
        QTest::mouseRelease(markers, Qt::LeftButton, {}, QPoint(bx + 60, 4));
        QVERIFY(*markers->B() > int(kClipLength / 2));
        // A stays at 31752000 / 4 bytes, which is frame 1984500. B's new frame depends on pixels
        // and style, so the check stops before it.
        QVERIFY(control_->Take().back().starts_with("loop on 1984500-"));

        markers->setFocus();
        QVERIFY(markers->Chosen() == LoopEnd::kEnd);  // the one dragged last
        // Space passes the choice from B to A. Right then moves A by 17640 bytes, which is 4410
        // frames: 1984500 + 4410 = 1988910.
        QTest::keyClick(markers, Qt::Key_Space);
        QTest::keyClick(markers, Qt::Key_Right);
        QCOMPARE(*markers->A(), int(kClipLength / 4) + 17640);
        QVERIFY(control_->Take().back().starts_with("loop on 1988910-"));
    }

    // "Listen to" shows the engine's choice (the recording, as always, by default) and changes
    // it; the name of the file loaded is what is played along with.
    void listenToChoosesWhatTheTunerReads() {
        auto* box = Child<QComboBox>("listenToBox");
        QCOMPARE(box->currentText(), QString("Recording"));
        QCOMPARE(box->accessibleName(), QString("Listen to"));
        QCOMPARE(box->count(), 3);
        // Empties what opening the window, and earlier tests, have told the spy.
        listening_.Take();
        LoadClip();
        QCOMPARE(listening_.Take(), (std::vector<std::string>{"file piece.mp3"}));
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Down);
        QTest::keyClick(box, Qt::Key_Down);
        QCOMPARE(listening_.Take(), (std::vector<std::string>{"listen 1", "listen 2"}));
        QVERIFY(control_->Take().empty());  // nothing for the playback thread
        QCOMPARE(context_.Store().ReadInt("Setting", "ListenTo", 0), 2);

        window_->OpenFile("/music/missing.mp3");
        control_->state.kind = LoadedKind::kNone;
        // A load that ends with no file must clear the name, or the engine would go on naming the
        // file before it.
        control_->Report({FilePlayReport::Kind::kOpened, 0, 0, {}});
        QCOMPARE(listening_.Take(), (std::vector<std::string>{"file "}));

        // A window opened later shows the choice as it stands.
        delete window_;
        OpenPlayerWindow(window_, *control_, listening_, *context_, nullptr);
        QCOMPARE(Child<QComboBox>("listenToBox")->currentText(), QString("Both"));
    }

    // The next run's window starts the tuner on the choice kept; a kept value that is none of
    // the three is the recording.
    void listenToIsKeptForTheNextRun_data() {
        QTest::addColumn<int>("stored");
        QTest::addColumn<QString>("shown");
        QTest::newRow("me") << 1 << "Me";
        QTest::newRow("both") << 2 << "Both";
        QTest::newRow("nonsense") << 7 << "Recording";
    }
    void listenToIsKeptForTheNextRun() {
        QFETCH(int, stored);
        QFETCH(QString, shown);
        // The setting is written while the context is being made, so it is in place before the
        // window's constructor reads it.
        test::TestContext context(UiLanguage::English, [stored](ProfileStore& store) {
            store.WriteInt("Setting", "ListenTo", stored);
        });
        RecordingControl control;
        ListeningSpy listening;
        PlayerDialog window(control, listening, *context, nullptr);
        QCOMPARE(window.findChild<QComboBox*>("listenToBox")->currentText(), shown);
        // The stored 7 is none of the choices, so the window shows "Recording" and must tell the
        // engine 0, not 7. The other rows pass their number on unchanged.
        const int kept = shown == "Recording" ? 0 : stored;
        QCOMPARE(listening.Take(), std::vector<std::string>{"listen " + std::to_string(kept)});
    }

    void listenToSpeaksTheWindowsLanguage_data() {
        QTest::addColumn<int>("language");
        QTest::addColumn<QStringList>("choices");
        QTest::newRow("Chinese") << int{kLanguageCodeChinese} << QStringList{"录音", "我", "两者"};
        QTest::newRow("Japanese") << int{kLanguageCodeJapanese}
                                  << QStringList{"録音", "自分", "両方"};
    }
    void listenToSpeaksTheWindowsLanguage() {
        QFETCH(int, language);
        QFETCH(QStringList, choices);
        test::TestContext context(UiLanguageFromCode(static_cast<std::uint16_t>(language)));
        RecordingControl control;
        PlayerDialog window(control, listening_, *context, nullptr);
        auto* box = window.findChild<QComboBox*>("listenToBox");
        QStringList shown;
        for (int i = 0; i < box->count(); ++i)
            shown << box->itemText(i);
        QCOMPARE(shown, choices);
        // The original controls keep their texts in every language.
        QCOMPARE(window.findChild<QWidget*>("playButton")->toolTip(), QString("PLAY"));
    }

    void playsOnTheRealThreadAndLetsTheTunerGoWhenClosed() {
        // Removes the window from init(), which is tied to the recording control, so that the next
        // opening makes one on the real thread.
        delete window_;
        VirtualAudioDevices devices;
        FilePlayerFeed feed;
        FilePlayThread thread(devices, feed);
        // One second of silence: 44100 frames of 16-bit mono, 88200 bytes, which is also the
        // slider's range expected below.
        const std::vector<std::uint8_t> data(44100 * 2, 0);
        const std::string path = test::WriteFile(
            QDir::tempPath().toStdString() + "/player_dialog_test.wav",
            test::WavBytes().RiffHeader().Format(1, 1, 44100, 16, 2).Data(data).Done());
        OpenPlayerWindow(window_, thread, listening_, *context_, nullptr);
        Drop({QUrl::fromLocalFile(QString::fromStdString(path))});
        // Loading happens on the other thread, so its result has to be waited for.
        QTRY_VERIFY(PlayingButtonsEnabled());
        QCOMPARE(Slider()->maximum(), 44100 * 2);

        Click("playButton");
        QTRY_VERIFY(feed.active);
        QTRY_COMPARE(Time(), QString("00:00.00"));  // a query's answer: nothing played yet
        window_->close();
        QTRY_VERIFY(!feed.active);
        // The window must be gone before this function returns: it refers to the thread, a local,
        // while cleanup() runs only afterwards.
        QTRY_VERIFY(window_.isNull());
    }
};

QTEST_MAIN(PlayerDialogTest)
#include "player_dialog_test.moc"
