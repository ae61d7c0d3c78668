// Control panel: layout, note name, the tone and recording buttons against the virtual output
// device, and the commands that open other windows.
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "analysis/pitch_reading.h"
#include "app/core/profile_store.h"
#include "app/core/settings.h"
#include "app/texts/ui_language.h"
#include "app/window/main_window.h"
#include "audio/audio_engine.h"
#include "metronome/metronome_options.h"
#include "music/note_table.h"
#include "platform/message_sink.h"
#include "platform/notice_queue.h"
#include "platform/virtual_audio_device.h"
#include "tests/support/engine_doors.h"
#include "tests/support/recorded_messages.h"
#include "tests/support/test_context.h"
#include "tests/support/test_signals.h"
#include "ui/common/button_image.h"
#include "ui/panel/control_panel.h"
#include "ui/panel/strobe_view.h"
#include "ui/panel/tuning_meter.h"

using namespace tonvara;

namespace {

// The loudspeaker's cone (above the caption) is orange when lit and grey otherwise.
bool ShowsLitSpeaker(ButtonImage* button) {
    // The point (31, 13) lies on the cone, the same spot
    // toneButtonsOnScreenFollowThePlayerAtOnce() reads off the screen. grab() renders the button
    // afresh, so this tells which picture the button would paint now, not what the screen still
    // shows.
    const QColor cone = button->grab().toImage().pixelColor(2 + 29, 1 + 12);
    // Grey has about equal red and blue, so the difference is near 0, while orange has far more
    // red than blue.
    return cone.red() - cone.blue() > 80;
}

// A block of equal samples can be recognised later by any one of them, which is how the saved
// recording's order is checked.
std::vector<std::int16_t> BlockOf(std::int16_t value) {
    return std::vector<std::int16_t>(kBlockSamples, value);
}

}  // namespace

// QtTest runs init() before and cleanup() after each test and each data row, so the engine and the
// panel are new every time. The virtual devices and the context, with its stored settings, live as
// long as the class: what one test writes there is still there for the next.
class ControlPanelTest : public QObject {
    Q_OBJECT

    VirtualAudioDevices devices_;
    QTemporaryDir dir_;  // where recordings are saved
    test::TestContext context_;
    // A reference into context_, so context_ has to be declared first.
    test::RecordedMessages& messages_ = context_.messages;
    // The reading handed to ShowReading(). Tests change only the fields they are about and rely on
    // init() having put the rest back to the defaults.
    PitchReading reading_;
    std::optional<std::string> savePath_;
    int saveDialogs_ = 0;
    std::vector<ParameterDialogResult> parameterResults_;
    NoticeQueue notices_;  // device notices and passes run only where a test runs them
    // Optional, so that init() can build it anew. It is declared after the devices, messages and
    // notices it is built with, and the panel after it, so destruction runs in the safe direction:
    // the panel, the engine, then what they use.
    std::optional<AudioEngine> engine_;
    std::optional<ControlPanel> panel_;

  private slots:
    void init() {
        engine_.emplace(devices_, messages_, notices_.Executor(), context_.Setup());
        // Room for 8 blocks; parameterDefaultThenOk() later checks that this capacity is left
        // alone.
        QVERIFY(engine_->Store().AllocateStore(8));
        // The messages outlive the engine, so those of the test before have to go or the counts
        // would be off.
        messages_.Clear();
        reading_ = PitchReading{};
        savePath_.reset();
        saveDialogs_ = 0;
        PanelHooks hooks;
        // With an empty start-up, showing the panel opens no microphone and starts no reading of
        // its own; the tests feed readings in by hand. A test that needs the real start-up builds
        // its own panel without hooks.
        hooks.startAudio = [](ControlPanel&) {};
        // Counts the askings too, so a test can tell a dialog that was cancelled from one that
        // never opened.
        hooks.chooseSavePath = [this] {
            ++saveDialogs_;
            return savePath_;
        };
        hooks.runParameterDialog = [this] {
            const ParameterDialogResult r = parameterResults_.front();
            parameterResults_.erase(parameterResults_.begin());
            return r;
        };
        panel_.emplace(test::PanelAudioOf(*engine_), *context_, nullptr, std::move(hooks));
        // The size the places in layout() belong to: 2 pixels of margin, 211 of meter and 2 of
        // margin make the 215.
        panel_->resize(215, 480);
    }

    void cleanup() {
        // The panel goes first because it is built on the engine's parts. Left to the next init(),
        // engine_.emplace() would destroy the old engine while the old panel still stood on it.
        panel_.reset();
        engine_.reset();
    }

    void layout() {
        const ControlPanel& p = *panel_;
        // Buttons are 51 wide and set 53 apart (2, 55, 108, 161), in rows at 259 and 313. The row
        // at 313 ends at 364 and HELP begins at 421; the band between them belongs to the label
        // tested in theGapToTheRecordingShowsOnlyWhilePlayingAlong().
        const std::pair<QWidget*, QRect> places[] = {
            {p.Meter(), {2, 2, 211, 211}},
            {p.NoteName(), {2, 215, 211, 41}},
            {p.InnerStringButton(), {2, 259, 51, 51}},
            {p.OuterStringButton(), {55, 259, 51, 51}},
            {p.MetronomeButton(), {108, 259, 51, 51}},
            {p.ParametersButton(), {161, 259, 51, 51}},
            {p.RecordButton(), {2, 313, 51, 51}},
            {p.PlayButton(), {55, 313, 51, 51}},
            {p.StopButton(), {108, 313, 51, 51}},
            {p.SaveButton(), {161, 313, 51, 51}},
            {p.HelpButton(), {2, 421, 51, 51}},
        };
        for (const auto& [widget, place] : places)
            QCOMPARE(widget->geometry(), place);
        QVERIFY(p.InnerStringButton()->ShowCaption());
        QVERIFY(p.OuterStringButton()->ShowCaption());
        QVERIFY(!p.RecordButton()->ShowCaption());
        QCOMPARE(p.RecordButton()->toolTip(), QString("Start Repeatable Recording"));
        QCOMPARE(p.HelpButton()->toolTip(), QString("Show version"));
        // Qt reports this shape for a cursor made from a picture, so the check shows that the
        // meter has one of its own without comparing images.
        QCOMPARE(p.Meter()->cursor().shape(), Qt::BitmapCursor);
    }

    // A screen reader names each picture button by its tooltip, and Tab reaches every one.
    void everyButtonIsNamedAndReachedByTab() {
        // Keyboard focus needs a window that is really shown.
        panel_->show();
        QVERIFY(QTest::qWaitForWindowExposed(&*panel_));
        const QList<ButtonImage*> buttons = panel_->findChildren<ButtonImage*>();
        // The count makes a button added to the panel show up here, so that the test is looked at
        // again.
        QCOMPARE(buttons.size(), 9);
        QSet<QWidget*> reached;
        buttons.front()->setFocus();
        // 18 presses for 9 buttons leave room for Tab to stop at other widgets on its way round.
        for (int i = 0; i < 2 * buttons.size(); ++i) {
            reached.insert(QApplication::focusWidget());
            // The key goes to whatever has the focus at that moment, so the walk follows the
            // panel's real tab order and not the order of the list.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        for (ButtonImage* button : buttons) {
            QVERIFY2(!button->accessibleName().isEmpty(), qPrintable(button->text()));
            QCOMPARE(button->accessibleName(), button->toolTip());
            QCOMPARE(button->accessibleDescription(), button->toolTip());
            QVERIFY2(reached.contains(button), qPrintable(button->text()));
        }
    }

    void noteName_data() {
        QTest::addColumn<int>("note");
        QTest::addColumn<double>("cents");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QColor>("colour");
        // The limits the rows try, on the size of the deviation whatever its sign: green below 15
        // cents, orange from 15 up to but not including 30, red from 30 on.
        const QColor green(0, 128, 0), orange(196, 96, 0), red(255, 0, 0);
        // Notes are counted in semitones from A0 as 0, so A4 is 48, D4 seven below it is 41, and
        // C8 is 87, the last in the table.
        QTest::newRow("D4 in tune") << 41 << 0.0 << "D4" << green;
        QTest::newRow("just under 15 flat") << 41 << -14.99 << "D4" << green;
        QTest::newRow("15 sharp") << 48 << 15.0 << "A4" << orange;
        QTest::newRow("29.9 flat") << 0 << -29.9 << "A0" << orange;
        QTest::newRow("30 sharp") << 87 << 30.0 << "C8" << red;
        QTest::newRow("black key") << 42 << -49.0 << "#D/bE4" << red;
        // Indices outside 0 to 87 still get a name: the one below the table reads #G0, and those
        // above all read #C8, whether just past the end (88) or far past it (175).
        QTest::newRow("below the table") << -1 << 3.0 << "#G0" << green;
        QTest::newRow("above the table") << 88 << 3.0 << "#C8" << green;
        QTest::newRow("far above") << 175 << 3.0 << "#C8" << green;
        // Any ordered comparison with NaN is false. The row pins down that such a deviation is
        // shown in red and can't pass for a note in tune.
        QTest::newRow("no number") << 48 << qQNaN() << "A4" << red;
    }
    void noteName() {
        QFETCH(int, note);
        QFETCH(double, cents);
        QFETCH(QString, text);
        QFETCH(QColor, colour);
        reading_.noteIndex = note;
        reading_.deviationCents = cents;
        // Each row shows its reading on a new panel, so no earlier deviation can be smoothed into
        // the colour.
        panel_->ShowReading(reading_);
        QCOMPARE(panel_->NoteName()->text(), text);
        QCOMPARE(panel_->NoteName()->palette().color(QPalette::WindowText), colour);
    }

    void theAboutButtonShowsWholeInTheFirstRunsWindow() {
        // A context of its own, so that no setting other tests left in context_ can influence the
        // window's size.
        test::TestContext firstRun;
        QPointer<ControlPanel> panel;
        MainWindowPanes panes;
        // The window builds its panel through this function and takes it as a child; the pointer
        // kept here is the test's only way to reach the buttons. Being a QPointer, it turns null
        // if the panel is destroyed.
        panes.makeControlPanel = [this, &panel, &firstRun](QWidget* parent) {
            PanelHooks hooks;
            hooks.startAudio = [](ControlPanel&) {};
            panel =
                new ControlPanel(test::PanelAudioOf(*engine_), *firstRun, parent, std::move(hooks));
            return panel.data();
        };
        MainWindow frame(std::move(panes), *firstRun);
        // Called before show(), so the window first appears at the size meant for a run with no
        // placement stored.
        frame.RestorePlacement();
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        QVERIFY(frame.height() >= 430);
        ButtonImage* help = panel->HelpButton();
        // visibleRegion() leaves out whatever the parents clip away, so it equals the full
        // rectangle only when no edge of the button is cut off.
        QCOMPARE(help->visibleRegion(), QRegion(help->rect()));
    }

    // Nothing has been analysed yet: a green "A4" here once read as a perfectly tuned note.
    void beforeAnyPassTheNameShowsNoReading() {
        QCOMPARE(panel_->NoteName()->text(), QString("--"));
        QCOMPARE(panel_->NoteName()->palette().color(QPalette::WindowText), QColor(128, 128, 128));
    }

    void noPitchShowsGreyDashesAndARestingMeter() {
        // The brightest pixel across the upright needle: white (with its grey edge blended in,
        // as the line is smoothed) while it shows a reading, grey at rest.
        auto needle = [this] {
            const QImage meter = panel_->Meter()->grab().toImage();
            int brightest = 0;
            // The meter is 211 wide, so its middle is at 105; five pixels to either side catch the
            // line however it is smoothed.
            for (int x = 100; x <= 110; ++x)
                brightest = std::max(brightest, meter.pixelColor(x, 60).red());
            return brightest;
        };
        // A default reading counts as a pitch with deviation 0, so the needle stands upright and
        // lit.
        panel_->ShowReading(reading_);
        QVERIFY(needle() >= 200);
        reading_.deviationCents = 40.0;
        panel_->ShowReading(reading_);
        // Paints the meter once before the value is read. In this mode the needle goes a quarter
        // of the way to a new reading: from 0 towards 40 gives 10.
        panel_->Meter()->grab();
        QCOMPARE(panel_->Meter()->SmoothedDeviation(), 10.0);

        // From here on the reading is silence.
        reading_.hasPitch = false;
        reading_.noteIndex = kNoNote;
        panel_->ShowReading(reading_);
        QCOMPARE(panel_->NoteName()->text(), QString("--"));
        QCOMPARE(panel_->NoteName()->palette().color(QPalette::WindowText), QColor(128, 128, 128));
        // The limits 200 for a lit needle and 160 for a resting one leave a gap, so a shade
        // between them passes as neither.
        QVERIFY(needle() <= 160);
        // The meter drops straight to 0. Another quarter step from 10 would have left 7.5.
        QCOMPARE(panel_->Meter()->SmoothedDeviation(), 0.0);
    }

    // A precision reading is smoothed once per pass: a new note shows at once, and so does its
    // second reading (the first may still have heard the note before), a held one from then on
    // as the mean of its last two readings; the name's colour shows that one value, and the
    // needle and the figure ease to it within the time since the reading before.
    void precisionReadingColoursTheNameByWhatTheMeterShows() {
        reading_.mode = AnalysisMode::Precision;
        const QColor green(0, 128, 0), orange(196, 96, 0), red(255, 0, 0);
        // The rows build on each other. On note 41, -50 shows as it is, and so does the second
        // reading, 40; the third gives (40 + 10) / 2 = 25, orange though the reading itself is
        // only 10; the fourth gives (10 + 10) / 2 = 10. Note 43 starts afresh: -36 at once, then
        // 4, with nothing of -36 mixed in.
        const struct {
            int note;
            double cents, shown;
            QColor colour;
        } blocks[] = {{41, -50.0, -50.0, red}, {41, 40.0, 40.0, red},   {41, 10.0, 25.0, orange},
                      {41, 10.0, 10.0, green}, {43, -36.0, -36.0, red}, {43, 4.0, 4.0, green}};
        for (const auto& block : blocks) {
            reading_.noteIndex = block.note;
            reading_.deviationCents = block.cents;
            panel_->ShowReading(reading_);
            // Checked without waiting: the colour changes with the reading, while the needle still
            // has to travel.
            QCOMPARE(panel_->NoteName()->palette().color(QPalette::WindowText), block.colour);
            // The comma expression paints the meter on each try before reading the value, so the
            // needle goes on easing while the test waits.
            QTRY_COMPARE_WITH_TIMEOUT(
                (panel_->Meter()->grab(), panel_->Meter()->SmoothedDeviation()), block.shown, 2000);
        }
    }

    // Played along with ("both"), below the SAVE row the panel says how far the player is from
    // the recording's note; in every other case nothing shows there.
    void theGapToTheRecordingShowsOnlyWhilePlayingAlong() {
        QLabel* gap = panel_->RecordingGap();
        QCOMPARE(gap->geometry(), QRect(2, 368, 211, 48));
        // A child of a hidden panel is never visible, so without this the checks for a hidden
        // label would pass whatever the panel did.
        panel_->show();
        const std::array<double, kSpectrumBins> nothing{};
        // The gap is worked out from two frequencies, so the latest entry of the history is set
        // along with the note.
        auto heard = [](double hz, int note) {
            PitchReading r;
            r.history.back() = hz;
            r.noteIndex = note;
            return r;
        };
        const PitchReading recording = heard(329.628, 43);
        // 13 cents below the recording's E4, so 1200 * log2(mine / recording) is -13, which is
        // also within the 15 cents shown in green.
        const PitchReading mine = heard(329.628 * std::exp2(-13 / 1200.0), 43);
        auto publish = [&] {
            // The recording's pass goes in before the player's. Neither reaches the panel until
            // RunPending() runs the queued notices.
            engine_->AlongsideAnalyzer().Passes().Publish(0, nothing, recording, {},
                                                          AudioSource::File);
            engine_->Analyzer().Passes().Publish(0, nothing, mine);
            notices_.RunPending();
        };
        publish();
        QVERIFY(!gap->isVisible());  // no file plays

        // A playing file is not enough by itself: while the engine listens to the player alone,
        // the label stays hidden.
        engine_->PlayerFeed().active = true;
        engine_->Listening().SetListenTo(ListenTo::Me);
        publish();
        QVERIFY(!gap->isVisible());

        engine_->Listening().SetListenTo(ListenTo::Both);
        publish();
        QVERIFY(gap->isVisible());
        QCOMPARE(gap->text(), QString("vs. recording E4: -13 ¢"));
        QCOMPARE(gap->palette().color(QPalette::WindowText), QColor(0, 128, 0));

        // With "both" still chosen, the end of the file alone hides the label at the next pass.
        engine_->PlayerFeed().active = false;
        publish();
        QVERIFY(!gap->isVisible());
        engine_->Listening().SetListenTo(ListenTo::Recording);
    }

    // Silence read 43 times a second asks the meter and the name for nothing new: neither is
    // painted again, so a listening window at rest costs next to nothing.
    void silenceRepaintsNothing() {
        panel_->show();
        QVERIFY(QTest::qWaitForWindowExposed(&*panel_));
        reading_.mode = AnalysisMode::Precision;
        reading_.hasPitch = false;
        reading_.noteIndex = kNoNote;
        // The first silent reading, and the painting that comes with showing the window, are dealt
        // with before the counters go in, so only repeats are counted.
        panel_->ShowReading(reading_);
        QCoreApplication::processEvents();
        struct PaintCounter : QObject {
            int paints = 0;
            // A filter sees an event before its widget does; returning false passes it on, so the
            // counting doesn't keep the widget from painting.
            bool eventFilter(QObject*, QEvent* event) override {
                paints += event->type() == QEvent::Paint ? 1 : 0;
                return false;
            }
        } meter, name;
        panel_->Meter()->installEventFilter(&meter);
        panel_->NoteName()->installEventFilter(&name);
        for (int i = 0; i < 20; ++i) {
            panel_->ShowReading(reading_);
            // Qt merges update requests that are still waiting, so events are processed after
            // every reading to let each one cause its own painting.
            QCoreApplication::processEvents();
        }
        QCOMPARE(meter.paints, 0);
        QCOMPARE(name.paints, 0);
        panel_->Meter()->removeEventFilter(&meter);
        panel_->NoteName()->removeEventFilter(&name);
    }

    // A lost server: within a second the display shows no reading; the panel keeps trying,
    // without a box, and capture runs again at the first try after the server's return.
    void serverLossClearsTheReadingAndCaptureComesBackQuietly() {
        ControlPanel panel(test::PanelAudioOf(*engine_),
                           *context_);  // the engine's own start-up and reading
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        QVERIFY(engine_->KeepsConnected());
        // Showing this panel opened the microphone, because no hook replaces its start-up.
        QVERIFY(engine_->Capture().IsOpen());

        const std::vector<std::int16_t> d4 = test::SineSamples(293.665, kBlockSamples, 8000);
        devices_.LastInput()->Inject(d4.data(), d4.size());
        // Runs the device's notice that a block has arrived. The analysis then goes on in its
        // worker thread, which is why the pass count has to be waited for.
        notices_.RunPending();
        QTRY_COMPARE(engine_->Analyzer().PassCount(), std::uint64_t{1});
        notices_.RunPending();  // the pass reaches its listeners
        QCOMPARE(panel.NoteName()->text(), QString("D4"));
        QCOMPARE(panel.ShownPass(), std::uint64_t{1});

        devices_.SetServerAway(true);
        // Called by hand, so each call is one try and the test needn't wait for time to pass.
        engine_->KeepConnected();
        notices_.RunPending();
        QCOMPARE(panel.NoteName()->text(), QString("--"));
        QCOMPARE(panel.NoteName()->palette().color(QPalette::WindowText), QColor(128, 128, 128));
        // A further try with the server still away must leave capture closed and, as the last
        // check shows, report no error.
        engine_->KeepConnected();
        QVERIFY(!engine_->Capture().IsOpen());

        devices_.SetServerAway(false);
        engine_->KeepConnected();
        QVERIFY(engine_->Capture().IsOpen());
        // The input is looked up again, because the one from before the loss need not be the one
        // now open.
        QVERIFY(devices_.LastInput()->IsStarted());
        QVERIFY(messages_.errors.empty());
    }

    // What is on the screen, not a fresh render: the clicked button painted itself before its
    // click was handled, so only a repaint afterwards shows the tone it started or stopped.
    void toneButtonsOnScreenFollowThePlayerAtOnce() {
        panel_->show();
        QVERIFY(QTest::qWaitForWindowExposed(&*panel_));
        ButtonImage* d4 = panel_->InnerStringButton();
        ButtonImage* a4 = panel_->OuterStringButton();
        auto litOnScreen = [this](ButtonImage* button) {
            // Gives the repaint time to reach the screen.
            QTest::qWait(50);
            const QImage screen = panel_->screen()->grabWindow(panel_->winId()).toImage();
            // The spot ShowsLitSpeaker() uses, moved to the button's place in the panel: for D4 at
            // (2, 259) it is (33, 272).
            const QColor cone = screen.pixelColor(button->geometry().topLeft() + QPoint(31, 13));
            return cone.red() - cone.blue() > 80;
        };
        // Each row follows from the one before: a click on a silent button starts its tone and
        // replaces the other, a click on the sounding one stops it.
        const struct {
            ButtonImage* clicked;
            bool d4Lit, a4Lit;
        } clicks[] = {{d4, true, false},
                      {a4, false, true},
                      {a4, false, false},
                      {d4, true, false},
                      {d4, false, false}};
        for (const auto& click : clicks) {
            QTest::mouseClick(click.clicked, Qt::LeftButton);
            QCOMPARE(litOnScreen(d4), click.d4Lit);
            QCOMPARE(litOnScreen(a4), click.a4Lit);
        }
    }

    void openStringTonesToggleAndReplaceEachOther() {
        ButtonImage* d4 = panel_->InnerStringButton();
        ButtonImage* a4 = panel_->OuterStringButton();
        QTest::mouseClick(d4, Qt::LeftButton);
        QVERIFY(engine_->Player().IsOpen());
        QCOMPARE(engine_->Player().Content(), PlayerContent::InnerStringTone);
        // Two buffers are handed over at the start, so that one is waiting when the other runs
        // out.
        QCOMPARE(devices_.LastOutput()->QueuedBuffers(), std::size_t{2});
        QVERIFY(ShowsLitSpeaker(d4));
        QVERIFY(!ShowsLitSpeaker(a4));

        QTest::mouseClick(a4, Qt::LeftButton);
        QVERIFY(engine_->Player().IsOpen());
        QCOMPARE(engine_->Player().Content(), PlayerContent::OuterStringTone);
        QVERIFY(!ShowsLitSpeaker(d4));
        QVERIFY(ShowsLitSpeaker(a4));

        QTest::mouseClick(a4, Qt::LeftButton);
        QVERIFY(!engine_->Player().IsOpen());
        QVERIFY(!ShowsLitSpeaker(a4));

        // The second tone also starts from silence.
        QTest::mouseClick(d4, Qt::LeftButton);
        // An envelope below 1 means that the tone is still fading in; one left over from the first
        // tone could already be at full level.
        QVERIFY(engine_->Player().Envelope() < 1.0);
        QTest::mouseClick(d4, Qt::LeftButton);
        QVERIFY(!engine_->Player().IsOpen());
    }

    void refusedOutputShowsTheErrorAndKeepsPicturesNormal() {
        // Refuses only the next opening of an output.
        devices_.FailNextOpen(DeviceDirection::kOutput, DeviceError::NoDevice);
        QTest::mouseClick(panel_->InnerStringButton(), Qt::LeftButton);
        QVERIFY(!engine_->Player().IsOpen());
        QCOMPARE(messages_.errors.size(), std::size_t{1});
        // Only the beginning is compared, which leaves the description after the number free to
        // change.
        QVERIFY(QString::fromStdString(messages_.errors[0]).startsWith("Error = 0x00000002, : "));
        // The picture has to follow the player and not the click, or the button would stay lit
        // with no tone sounding.
        QVERIFY(!ShowsLitSpeaker(panel_->InnerStringButton()));
    }

    void noteClickOnTheGraphStopsTheTone() {
        QTest::mouseClick(panel_->OuterStringButton(), Qt::LeftButton);
        QVERIFY(engine_->Player().IsOpen());
        panel_->OnNoteClickStarts();
        QVERIFY(!engine_->Player().IsOpen());
        panel_->OnNoteClickStarts();  // nothing to stop
        QVERIFY(!engine_->Player().IsOpen());
    }

    void recordingButtonsOnAnEmptyStore() {
        QTest::mouseClick(panel_->PlayButton(), Qt::LeftButton);
        // PLAY ends recording even when there is nothing to play.
        QVERIFY(!engine_->Store().RecordingOn());
        QVERIFY(!engine_->Player().IsOpen());  // nothing to play: it ends at once

        QTest::mouseClick(panel_->SaveButton(), Qt::LeftButton);
        // With nothing to save, the warning comes in place of the dialog.
        QCOMPARE(saveDialogs_, 0);
        QCOMPARE(messages_.warnings, std::vector<std::string>{"No data recorded."});

        QTest::mouseClick(panel_->RecordButton(), Qt::LeftButton);
        QVERIFY(engine_->Store().RecordingOn());
        QTest::mouseClick(panel_->StopButton(), Qt::LeftButton);
        QVERIFY(!engine_->Store().RecordingOn());
    }

    void recordingButtonsOnAFilledStore() {
        // The values 1, 2 and 3 mark the blocks in the order they were recorded.
        for (std::int16_t v : {1, 2, 3})
            engine_->Store().AppendCaptureBlock(ConstStoreBlock(BlockOf(v).data(), kBlockSamples));

        QTest::mouseClick(panel_->PlayButton(), Qt::LeftButton);
        QVERIFY(!engine_->Store().RecordingOn());
        QVERIFY(engine_->Player().IsPlayingRecording());
        QVERIFY(!ShowsLitSpeaker(panel_->InnerStringButton()));  // no tone sounds
        QVERIFY(!ShowsLitSpeaker(panel_->OuterStringButton()));
        QCOMPARE(devices_.LastOutput()->QueuedBuffers(), std::size_t{2});
        // Nothing counts as played yet: the two buffers are only queued, as the test has not
        // completed any.
        QCOMPARE(devices_.LastOutput()->PlayedSamples().size(), std::size_t{0});

        // SAVE stops the playback first, asks for a name and writes the blocks oldest first.
        const QString path = dir_.filePath("take.wav");
        savePath_ = path.toStdString();
        QTest::mouseClick(panel_->SaveButton(), Qt::LeftButton);
        QCOMPARE(saveDialogs_, 1);
        QVERIFY(!engine_->Player().IsOpen());
        QFile wav(path);
        QVERIFY(wav.open(QIODevice::ReadOnly));
        const QByteArray bytes = wav.readAll();
        // Three blocks of 8192 two-byte samples, 16384 bytes each, after 46 bytes of header: 49198
        // in all.
        QCOMPARE(bytes.size(), 3 * 16384 + 46);
        // WAV samples are stored low byte first, so the byte after the header is the first
        // sample's value, 1. The third block starts at 46 + 2 * 16384 = 32814 and has to hold 3.
        QCOMPARE(static_cast<int>(bytes[46]), 1);
        QCOMPARE(static_cast<int>(bytes[46 + 2 * 16384]), 3);
        QVERIFY(messages_.warnings.empty());

        // A cancelled dialog writes nothing.
        savePath_.reset();
        // The first file is removed, so that finding one afterwards would prove that the cancelled
        // save wrote it.
        QVERIFY(wav.remove());
        QTest::mouseClick(panel_->SaveButton(), Qt::LeftButton);
        QCOMPARE(saveDialogs_, 2);
        QVERIFY(!QFile::exists(path));

        QTest::mouseClick(panel_->PlayButton(), Qt::LeftButton);
        QVERIFY(engine_->Player().IsPlayingRecording());
        QTest::mouseClick(panel_->StopButton(), Qt::LeftButton);
        QVERIFY(!engine_->Player().IsOpen());
        // STOP ends the playback but keeps what was recorded.
        QCOMPARE(engine_->Store().Count(), 3);

        // REC during playback stops it and empties the store.
        QTest::mouseClick(panel_->PlayButton(), Qt::LeftButton);
        QTest::mouseClick(panel_->RecordButton(), Qt::LeftButton);
        QVERIFY(!engine_->Player().IsOpen());
        QVERIFY(engine_->Store().RecordingOn());
        QCOMPARE(engine_->Store().Count(), 0);
    }

    void enterAndSpacePressTheFocusedButton() {
        // The casts give both entries one type, without which the braced list could not be looped
        // over.
        for (QPushButton* button : {static_cast<QPushButton*>(panel_->StopButton()),
                                    static_cast<QPushButton*>(panel_->Meter())}) {
            QSignalSpy clicks(button, &QPushButton::clicked);
            // A QPushButton outside a dialog normally answers Space but not Return or Enter, so
            // those two are the keys at risk. Three keys must give exactly three clicks.
            for (Qt::Key key : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter}) {
                QTest::keyClick(button, key);
            }
            QCOMPARE(clicks.count(), 3);
        }
    }

    // The toggle beside About puts the strobe where the needle stands, keeps the choice for the
    // next start, and the strobe moves at the deviation the needle shows.
    void strobeTakesTheNeedlesPlaceAndIsKept() {
        panel_->show();
        QVERIFY(QTest::qWaitForWindowExposed(&*panel_));
        QVERIFY(panel_->Meter()->isVisible());
        QVERIFY(!panel_->Strobe()->isVisible());
        // The needle has the focus when the toggle hides it, so the swap is tried in that state
        // too.
        panel_->Meter()->setFocus();
        QTest::mouseClick(panel_->MeterFaceToggle(), Qt::LeftButton);
        QVERIFY(!panel_->Meter()->isVisible());
        QVERIFY(panel_->Strobe()->isVisible());
        QCOMPARE(panel_->Strobe()->geometry(), QRect(2, 2, 211, 211));
        // The fallback is 0, so a 1 can only come from the store. The last check of this test uses
        // 1 as its fallback for the same reason.
        QCOMPARE(context_.Store().ReadInt("Setting", "MeterFace", 0), 1);

        reading_.mode = AnalysisMode::Precision;
        reading_.noteIndex = 41;
        reading_.deviationCents = 3.5;
        panel_->ShowReading(reading_);
        QVERIFY(panel_->Strobe()->Motion().HasPitch());
        QCOMPARE(panel_->Strobe()->Motion().ShownCents(), 3.5);  // a new note at once
        QVERIFY(panel_->Strobe()->Animating());
        // Losing the pitch also has to stop the animation, or the strobe would keep repainting in
        // silence.
        reading_.hasPitch = false;
        reading_.noteIndex = kNoNote;
        panel_->ShowReading(reading_);
        QVERIFY(!panel_->Strobe()->Motion().HasPitch());
        QVERIFY(!panel_->Strobe()->Animating());

        // A second panel on the same settings takes the part of the next start. The lambda is
        // called on the spot, just to build the hooks within the argument list.
        ControlPanel again(test::PanelAudioOf(*engine_), *context_, nullptr, [] {
            PanelHooks hooks;
            hooks.startAudio = [](ControlPanel&) {};
            return hooks;
        }());
        QVERIFY(again.MeterFaceToggle()->isChecked());
        again.show();
        QVERIFY(again.Strobe()->isVisible());
        // Switching back also restores the stored choice, which later tests share through
        // context_: their panels would otherwise open with the strobe.
        QTest::mouseClick(again.MeterFaceToggle(), Qt::LeftButton);
        QVERIFY(again.Meter()->isVisible());
        QCOMPARE(context_.Store().ReadInt("Setting", "MeterFace", 1), 0);
    }

    void meterAndHelpButtonShowAbout() {
        std::vector<QWidget*> asking;
        context_->tools.Set(Tool::About, [&](QWidget* parent) { asking.push_back(parent); });
        QTest::mouseClick(panel_->Meter(), Qt::LeftButton);
        QTest::mouseClick(panel_->HelpButton(), Qt::LeftButton);
        // The handler holds a reference to the local list and context_ outlives this test, so it
        // has to be taken out again.
        context_->tools.Set(Tool::About, {});
        QCOMPARE(asking, (std::vector<QWidget*>{&*panel_, &*panel_}));
    }

    // The defaults reach the setup, the options and the store at once, and the dialog opens
    // again on them.
    void parameterDefaultThenOk() {
        PlayerSetup& setup = context_.Setup();
        // These start values differ from the defaults expected below, so each check shows a real
        // change.
        setup.SetFreqOfA4(443.0);
        setup.SetTuning(5);
        engine_->Options() = {9, 0, {}};
        // Default is answered first and has to open the dialog again, which then takes Accepted;
        // the list being empty afterwards proves that it opened twice.
        parameterResults_ = {ParameterDialogResult::Default, ParameterDialogResult::Accepted};
        QTest::mouseClick(panel_->ParametersButton(), Qt::LeftButton);
        QVERIFY(parameterResults_.empty());
        QCOMPARE(setup.FreqOfA4(), 440.0);
        // Index 48 is A4, so this shows that the note table was worked out again and not just the
        // setting changed.
        QCOMPARE(setup.Reference().Table().NoteFrequency(48), 440.0);
        QCOMPARE(setup.Tuning(), 0);
        QCOMPARE(engine_->Options().recTimeIndex, 1);
        QCOMPARE(engine_->Options().recRepeating, 1);
        QCOMPARE(engine_->Store().Capacity(), 8);  // the store is not resized here
        // Opens the stored settings anew by their path, so the values checked have really been
        // written out.
        const ProfileStore stored(context_.StorePath());
        // The frequency is kept as a whole number of tenths of a hertz: 440.0 becomes 4400.
        QCOMPARE(stored.ReadInt("Setting", "FreqOfA4", 0), 4400);
        QCOMPARE(stored.ReadInt("Setting", "OpenStringOffset", 99), 0);
        QCOMPARE(stored.ReadInt("Setting", "RecTimeIndex", 99), 1);

        // Cancel changes nothing here.
        engine_->Options().recTimeIndex = 4;
        parameterResults_ = {ParameterDialogResult::Cancelled};
        QTest::mouseClick(panel_->ParametersButton(), Qt::LeftButton);
        // The option in memory is 4 by now, so the 1 still stored shows that cancelling wrote
        // nothing.
        QCOMPARE(ProfileStore(context_.StorePath()).ReadInt("Setting", "RecTimeIndex", 99), 1);
        engine_->Options().recTimeIndex = 1;
    }

    void metronomeGetsClampedStoredValues() {
        // The values are put in the store before any panel is built on it, both out of range: a
        // tempo of 500, which has to come down to 300, and a rhythm of -2, which has to come up to
        // 0.
        test::TestContext stored(UiLanguage::English, [](ProfileStore& store) {
            store.WriteInt("Metronome", "Tempo", 500);
            store.WriteInt("Metronome", "Rhythm", -2);
        });
        QWidget* parent = nullptr;
        stored->tools.Set(Tool::Metronome, [&parent](QWidget* asking) { parent = asking; });
        PanelHooks hooks;
        hooks.startAudio = [](ControlPanel&) {};
        ControlPanel panel(test::PanelAudioOf(*engine_), *stored, nullptr, std::move(hooks));
        QTest::mouseClick(panel.MetronomeButton(), Qt::LeftButton);
        // The panel names itself as the parent of the window to be opened.
        QCOMPARE(parent, &panel);
        QCOMPARE(engine_->Metronome().Options().tempo, 300);
        QCOMPARE(engine_->Metronome().Options().meter, 0);
        // The corrected values are written back too, so the store no longer holds the ones out of
        // range.
        QCOMPARE(stored.Store().ReadInt("Metronome", "Tempo", 0), 300);
        QCOMPARE(stored.Store().ReadInt("Metronome", "Rhythm", -1), 0);
    }

    void recordLampBlinksOnlyWhileRecording() {
        panel_->show();
        QVERIFY(QTest::qWaitForWindowExposed(&*panel_));
        // No click on REC is needed: after init() the store is already recording.
        QVERIFY(panel_->RecordLampTimer().isActive());
        QCOMPARE(panel_->RecordLampTimer().interval(), 500);
        const int before = panel_->RecordButton()->BlinkCount();
        // Two blinks at 500 ms take about a second; the limit of 3 s allows for a slow machine.
        QTRY_VERIFY_WITH_TIMEOUT(panel_->RecordButton()->BlinkCount() >= before + 2, 3000);
        QTest::mouseClick(panel_->StopButton(), Qt::LeftButton);
        QTest::qWait(50);
        const int stopped = panel_->RecordButton()->BlinkCount();
        // Longer than two blink intervals, so a lamp still running would have raised the count.
        QTest::qWait(1100);
        QCOMPARE(panel_->RecordButton()->BlinkCount(), stopped);
    }
};

// Creates the QApplication the widgets need and runs the test slots. The .moc file has to be
// included below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(ControlPanelTest)
#include "control_panel_test.moc"
