// The scale graph view: hit test, mouse handling, control bar, 3D paints and stored values.

#include <QComboBox>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QtTest>
#include <array>
#include <functional>
#include <memory>
#include <thread>

#include "app/core/profile_store.h"
#include "app/core/settings.h"
#include "audio/audio_engine.h"
#include "music/note_table.h"
#include "music/open_strings.h"
#include "platform/notice_queue.h"
#include "platform/virtual_audio_device.h"
#include "tests/support/engine_doors.h"
#include "tests/support/recorded_messages.h"
#include "tests/support/test_context.h"
#include "ui/graph/control_bar.h"
#include "ui/graph/graph_canvas.h"
#include "ui/graph/graph_geometry.h"
#include "ui/graph/graph_view.h"
#include "ui/graph/harmonics_dialog.h"

using namespace tonvara;

// Counts the events of one type a widget receives.
class EventCounter : public QObject {
  public:
    // The count stays with the caller and is only referred to here, so it has to outlive the
    // filter.
    EventCounter(QEvent::Type type, int& count) : type_(type), count_(count) {}
    // Returning false passes the event on, so the watched widget still paints while its paints are
    // counted.
    bool eventFilter(QObject*, QEvent* event) override {
        count_ += event->type() == type_ ? 1 : 0;
        return false;
    }

  private:
    QEvent::Type type_;
    int& count_;
};

// Each test runs on virtual audio devices with a context, an engine and a notice queue of its own.
// MakeContext builds these, MakeView puts a painted view on top, and the tests then send mouse
// events to the viewport and compare the view, the tone player and the stored values. Painting
// comes first because it fills the marker areas that the hit test reads.
class GraphViewTest : public QObject {
    Q_OBJECT

    test::RecordedMessages messages_;
    // The members are destroyed in reverse order, so even without Release the view goes before the
    // engine, and the engine before the devices, queue and context it was built on.
    std::unique_ptr<VirtualAudioDevices> devices_;
    std::unique_ptr<NoticeQueue> notices_;  // run only where a test delivers the passes
    std::unique_ptr<test::TestContext> context_;
    std::unique_ptr<AudioEngine> engine_;
    std::unique_ptr<GraphView> view_;

    // A context (with what the store holds first) and an engine of its own on its setup, for a
    // view; notices the last engine left queued go with it.
    void MakeContext(const std::function<void(ProfileStore&)>& storedBefore = {}) {
        // A test may call this after init has already built a set. Without the release, replacing
        // devices_ would destroy the old devices while the old engine still refers to them.
        Release();
        devices_ = std::make_unique<VirtualAudioDevices>();
        notices_ = std::make_unique<NoticeQueue>();
        context_ = std::make_unique<test::TestContext>(UiLanguage::English, storedBefore);
        engine_ = std::make_unique<AudioEngine>(*devices_, messages_, notices_->Executor(),
                                                context_->Setup());
    }
    void Release() {
        // The view goes first: it uses the engine and the context, and it writes its scroll
        // position to the context's store as it is destroyed.
        view_.reset();
        // On the first call from init there is no engine yet.
        if (engine_) {
            // A failed check leaves a test early, possibly between press and release, with the
            // tone still sounding.
            engine_->Tones().StopTone();
        }
        engine_.reset();
        notices_.reset();
        devices_.reset();
        context_.reset();
    }

    // A scroll area gets its mouse events on the viewport, so events and cursor checks go there
    // and not to the view itself.
    QWidget* Client() { return view_->viewport(); }

    // A shown view, scrolled to scrollX, whose scale layer (and so its marker areas) is drawn.
    void MakeView(int scrollX = 0) {
        // The first star reaches the TestContext, the second the application context inside it.
        view_ = std::make_unique<GraphView>(test::GraphAudioOf(*engine_), **context_);
        view_->resize(800, 400);
        view_->show();
        QCoreApplication::processEvents();  // the queued scroll restore
        // Set after the queued restore has run, which would otherwise overwrite it. The scroll bar
        // limits the value to its range, so kCanvasWidth simply means the right end.
        view_->horizontalScrollBar()->setValue(scrollX);
        Paint();
    }

    // A grab renders at once, without waiting for the event loop; the picture itself is not
    // needed.
    void Paint() { view_->viewport()->grab(); }

    // Client point on canvas (x, y) with the current scroll position.
    QPoint At(int canvasX, int y) { return {canvasX - view_->horizontalScrollBar()->value(), y}; }

  private slots:
    // Qt Test calls init and cleanup around each test function and each of its data rows, so no
    // row sees the store or scroll position of another.
    void init() { MakeContext(); }

    void cleanup() { Release(); }

    void noteAtPoint_data() {
        QTest::addColumn<int>("canvasX");
        QTest::addColumn<int>("y");
        QTest::addColumn<int>("note");
        QTest::newRow("on the line") << NoteLineX(30) << 200 << 30;
        QTest::newRow("12 px right") << NoteLineX(30) + 12 << 200 << 30;
        QTest::newRow("12 px left") << NoteLineX(30) - 12 << 200 << 30;
        QTest::newRow("13 px right") << NoteLineX(30) + 13 << 200 << -1;
        QTest::newRow("18 px right is the next zone") << NoteLineX(30) + 18 << 200 << 31;
        // The four rows from here pin both ends of the sounding band: y 11 and y 329 still hit,
        // one pixel further out does not.
        QTest::newRow("y 10") << NoteLineX(30) << 10 << -1;
        QTest::newRow("y 11") << NoteLineX(30) << 11 << 30;
        QTest::newRow("y 329") << NoteLineX(30) << 329 << 30;
        QTest::newRow("y 330") << NoteLineX(30) << 330 << -1;
        QTest::newRow("left of A0") << 37 << 200 << -1;
        // Markers of the outer string (A4): position 7 rises 12, the "H" adds nothing.
        QTest::newRow("outer marker at 7") << NoteLineX(55) << 50 << 48 + 19;
        QTest::newRow("outer H") << NoteLineX(48) << 50 << 48;
        QTest::newRow("inner marker at 4") << NoteLineX(45) + 8 << 84 << 45 + 24;
        // Eight pixels lower the same line gives its own note 55 instead of the marker's 67.
        QTest::newRow("below the marker") << NoteLineX(55) << 58 << 55;
    }
    void noteAtPoint() {
        QFETCH(int, canvasX);
        QFETCH(int, y);
        QFETCH(int, note);
        // At scroll 0, client and canvas x are the same.
        MakeView(0);
        QCOMPARE(view_->NoteAtPoint(canvasX, y), note);
        // The same canvas point hits the same note when scrolled.
        view_->horizontalScrollBar()->setValue(500);
        // Points left of canvas x 500 are now scrolled out, and their client x would be negative.
        if (canvasX >= 500) {
            QCOMPARE(view_->NoteAtPoint(canvasX - 500, y), note);
        }
    }

    // The line at the right edge of the plot can be pressed but not hovered: the hit test returns
    // kBorderNote there, while the cursor and HoverNote act as if no note were under the mouse. So
    // hovering and pressing are checked apart.
    void borderLineSoundsButShowsTheArrow() {
        MakeView(kCanvasWidth);  // scrolled to the right end
        QCOMPARE(view_->NoteAtPoint(At(kPlotRight, 200).x(), 200), kBorderNote);
        QTest::mouseMove(Client(), At(kPlotRight, 200));
        QCOMPARE(Client()->cursor().shape(), Qt::ArrowCursor);
        QCOMPARE(view_->HoverNote(), -1);
        QTest::mouseMove(Client(), At(NoteLineX(87) + 5, 200));
        QCOMPARE(Client()->cursor().shape(), Qt::PointingHandCursor);
        QCOMPARE(view_->HoverNote(), 87);
        QTest::mousePress(Client(), Qt::LeftButton, {}, At(kPlotRight, 200));
        QVERIFY(engine_->Tones().IsPlaying());
        QCOMPARE(engine_->Tones().ToneNote(), kBorderNote);
        const NoteTable& table = context_->Setup().Reference().Table();
        QCOMPARE(table.NoteFrequency(engine_->Tones().ToneNote()), table.NoteFrequency(88));
        // Note 88 is one above C8 (87) and 40 semitones above A4 (48): 440 Hz times 2^(40/12) is
        // about 4434.92 Hz.
        QVERIFY(qAbs(table.NoteFrequency(88) - 4434.92) < 0.01);
        QTest::mouseRelease(Client(), Qt::LeftButton, {}, At(kPlotRight, 200));
        QVERIFY(!engine_->Tones().IsPlaying());
    }

    void markerShowsTheMarkerCursor() {
        MakeView(1000);
        QTest::mouseMove(Client(), At(NoteLineX(55), 50));
        QCOMPARE(Client()->cursor().shape(), Qt::BitmapCursor);
        // Any picture cursor reports BitmapCursor, so the hot spot is checked too.
        QCOMPARE(Client()->cursor().hotSpot(), QPoint(9, 1));
    }

    void pressSoundsAndTellsThePanelFirst() {
        MakeView(1000);
        int clicks = 0;
        view_->SetNoteClickListener([&] {
            ++clicks;
            // Inside the lambda a failed check returns only from the lambda, but Qt Test still
            // records the failure for the test.
            QVERIFY(!engine_->Tones().IsPlaying());  // the panel is told before the tone starts
        });
        QTest::mousePress(Client(), Qt::LeftButton, {}, At(NoteLineX(55), 50));
        QCOMPARE(clicks, 1);
        QVERIFY(engine_->Tones().IsPlaying());
        QCOMPARE(engine_->Tones().ToneNote(), 48 + 19);
        QTest::mouseRelease(Client(), Qt::LeftButton, {}, At(NoteLineX(55), 50));
        QVERIFY(!engine_->Tones().IsPlaying());
        // A press between the zones does nothing.
        QTest::mousePress(Client(), Qt::LeftButton, {}, At(NoteLineX(50) + 15, 200));
        // The listener is not told either, so the count stays at one.
        QCOMPARE(clicks, 1);
        QVERIFY(!engine_->Tones().IsPlaying());
        QTest::mouseRelease(Client(), Qt::LeftButton, {}, At(NoteLineX(50) + 15, 200));
    }

    void innerHSoundsTheFundamentalAndOpensTheDialog() {
        MakeView(1000);
        // The inner string's open note is D4 (41), and its markers sit in a lower row than the
        // outer ones at y 50.
        const QPoint h = At(NoteLineX(41), 75);
        QTest::mousePress(Client(), Qt::LeftButton, {}, h);
        QCOMPARE(engine_->Tones().ToneNote(), 41);
        QVERIFY(engine_->Tones().IsPlaying());
        // The press only notes that the "H" was hit; the dialog waits for a release on the same
        // spot.
        QVERIFY(view_->InnerHHit());
        QTest::mouseRelease(Client(), Qt::LeftButton, {}, h);
        QVERIFY(view_->OpenHarmonics() != nullptr);
        QCOMPARE(view_->OpenHarmonics()->String(), HarmonicString::Inner);
        // Deleting the dialog clears the view's pointer to it, so the null check after the next
        // release really shows that nothing opened.
        delete view_->OpenHarmonics();

        // Released elsewhere, nothing opens.
        QTest::mousePress(Client(), Qt::LeftButton, {}, h);
        QTest::mouseMove(Client(), At(NoteLineX(43), 200));
        QTest::mouseRelease(Client(), Qt::LeftButton, {}, At(NoteLineX(43), 200));
        QVERIFY(view_->OpenHarmonics() == nullptr);

        // The outer "H" opens it for the outer string.
        QTest::mouseClick(Client(), Qt::LeftButton, {}, At(NoteLineX(48), 50));
        // Press and release fall on the same point here, as one click.
        QVERIFY(view_->OpenHarmonics() != nullptr);
        QCOMPARE(view_->OpenHarmonics()->String(), HarmonicString::Outer);
        delete view_->OpenHarmonics();
    }

    void dragChangesTheNoteWithoutRestarting() {
        MakeView(1000);
        QTest::mousePress(Client(), Qt::LeftButton, {}, At(NoteLineX(40), 200));
        // Kept to compare with the output after the drag: a restarted tone would have opened
        // another one.
        VirtualAudioOutput* output = devices_->LastOutput();
        QVERIFY(output != nullptr);
        QCOMPARE(engine_->Tones().ToneNote(), 40);
        QTest::mouseMove(Client(), At(NoteLineX(41) - 3, 200));
        QCOMPARE(engine_->Tones().ToneNote(), 41);
        QCOMPARE(view_->DragNote(), 41);
        QTest::mouseMove(Client(), At(NoteLineX(41) + 15, 200));  // gap: keeps the note
        QCOMPARE(engine_->Tones().ToneNote(), 41);
        QVERIFY(engine_->Tones().IsPlaying());
        QCOMPARE(devices_->LastOutput(), output);  // same stream, not reopened
        QCOMPARE(output->ResetCount(), 0);
        QTest::mouseRelease(Client(), Qt::LeftButton, {}, At(NoteLineX(41) + 15, 200));
        QVERIFY(!engine_->Tones().IsPlaying());
        QCOMPARE(view_->DragNote(), -1);
    }

    void controlBarDropsDownAtTheTop() {
        MakeView(0);
        // Set before the bar exists, so the combo boxes checked below must take their values from
        // the setup and the view when the bar is created.
        context_->Setup().SetKey(MusicKey(7));
        view_->SetAmplitudeIndex(5);
        view_->SetNotation(2);
        // The bar comes down for y 0 to 9; y 10 is the first row that leaves it alone.
        QTest::mouseMove(Client(), QPoint(300, 10));
        QVERIFY(view_->Bar() == nullptr);
        QTest::mouseMove(Client(), QPoint(300, 9));
        ControlBar* bar = view_->Bar();
        QVERIFY(bar != nullptr);
        QVERIFY(bar->isVisible());
        QCOMPARE(bar->geometry().topLeft(), QPoint(0, 0));
        QCOMPARE(bar->width(), Client()->width());
        // At least the first row's height, and all of the intonation and drone row below it.
        QVERIFY(bar->height() >= kControlBarHeight);
        // QRect's bottom is the last row inside the rectangle, so it has to be less than the
        // height, not equal to it.
        QVERIFY(bar->Practice().geometry().bottom() < bar->height());
        QCOMPARE(bar->findChild<QComboBox*>("keyBox")->currentIndex(), 7);
        QCOMPARE(bar->findChild<QComboBox*>("amplitudeBox")->currentIndex(), 5);
        QCOMPARE(bar->findChild<QComboBox*>("notationBox")->currentIndex(), 2);
        QTest::mouseMove(Client(), QPoint(300, 120));
        QVERIFY(!bar->isVisible());
        QTest::mouseMove(Client(), QPoint(300, 0));
        QCOMPARE(view_->Bar(), bar);  // created once, then only shown and hidden
        QVERIFY(bar->isVisible());
    }

    void reliefRisesSixRowsPerPaintWithoutMarkers() {
        MakeView(1000);
        view_->Set3DMode(true);
        // MakeView has already painted the flat graph and filled the marker areas. The scale layer
        // has to be drawn again in 3D mode for them to be emptied.
        view_->MarkScaleDirty();
        const QColor grey(96, 96, 96);
        Paint();  // silence: the relief is a grey line along the baseline
        QCOMPARE(view_->Canvas().HistorySurface().pixelColor(1500, 280), grey);
        Paint();
        Paint();
        // The first line has risen twice, 2 * 6 = 12 rows, to 268. The second paint's line has
        // risen once, to 274, which is where the composite is checked.
        QCOMPARE(view_->Canvas().HistorySurface().pixelColor(1500, 280 - 12), grey);
        QCOMPARE(view_->CompositeImage().pixelColor(1500, 280 - 6), grey);
        for (int r = 0; r < kHarmonicRowCount; ++r) {
            QVERIFY(view_->Canvas().HitAreas().upper[r].isEmpty());
            QVERIFY(view_->Canvas().HitAreas().lower[r].isEmpty());
        }
        QCOMPARE(view_->NoteAtPoint(At(NoteLineX(55), 50).x(), 50), 55);
        QTest::mouseMove(Client(), At(NoteLineX(55), 50));
        QCOMPARE(Client()->cursor().shape(), Qt::PointingHandCursor);
    }

    // A pass published on another thread reaches the view through the UI loop and repaints it.
    void passFromAnotherThreadRepaints() {
        MakeView(1000);
        view_->Set3DMode(true);
        Paint();  // relief baseline at 280
        std::thread worker([this] {
            const std::array<double, kBlockSamples> silence{};
            // Publishing hands over a block of samples, and RunPendingPass analyses it on this
            // same worker thread.
            engine_->Analyzer().Handoff().Publish(silence);
            engine_->Analyzer().RunPendingPass();
        });
        worker.join();
        // The worker has finished, but its notice still waits in the queue, so the view has not
        // taken the pass yet.
        QCOMPARE(view_->DrawnPass(), std::uint64_t{0});
        notices_->RunPending();
        QCOMPARE(view_->DrawnPass(), std::uint64_t{1});
        // The pass number changes as soon as the notice runs, the picture only when the event loop
        // paints. The old baseline six rows up shows that one more paint took place.
        QTRY_COMPARE(view_->Canvas().HistorySurface().pixelColor(1500, 280 - 6),
                     QColor(96, 96, 96));
    }

    // Forty-three precision passes a second would compose the graph as often: it is drawn again
    // once per half block of sound, with the newest pass, and at once when a note comes or goes.
    void redrawnOncePerHalfBlockOfSound() {
        MakeView(1000);
        int paints = 0;
        EventCounter counter(QEvent::Paint, paints);
        // Installed after MakeView, so the paints of showing the view are not counted.
        Client()->installEventFilter(&counter);
        const std::array<double, kSpectrumBins> spectrum{};
        PitchReading note;
        note.mode = AnalysisMode::Precision;
        // 293.66 Hz is D4, seven semitones below an A4 of 440 Hz.
        note.history.back() = 293.66;
        // The passes go straight onto the bus, without any analysis, so the test sets each one's
        // sample position itself.
        PassBus& bus = engine_->Analyzer().Passes();
        for (std::uint64_t first = 0; first < 2 * kBlockSamples; first += kFragmentSamples) {
            bus.Publish(first, spectrum, note);
            // Each pass is delivered and painted before the next is published. Otherwise Qt would
            // merge the waiting updates into one paint and the count would say nothing.
            notices_->RunPending();
            QCoreApplication::processEvents();
        }
        // Two blocks of sound hold four half blocks.
        QCOMPARE(paints, 4);
        PitchReading silence = note;
        silence.hasPitch = false;
        bus.Publish(2 * kBlockSamples, spectrum, silence);
        notices_->RunPending();
        QCoreApplication::processEvents();
        QCOMPARE(paints, 5);
        QCOMPARE(view_->DrawnPass(), bus.LatestNumber());
    }

    // Values out of range stop at the nearest end and do not wrap round: wrapped, 12 would read as
    // C and -3 as A.
    void storedKeyIsBroughtIntoRange_data() {
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("key");
        QTest::newRow("12 reads as B") << 12 << 11;
        QTest::newRow("-3 reads as C") << -3 << 0;
        QTest::newRow("7 stays") << 7 << 7;
    }
    void storedKeyIsBroughtIntoRange() {
        QFETCH(int, stored);
        QFETCH(int, key);
        // The context from init is replaced, because the values have to be in the store before a
        // context reads it.
        MakeContext([&](ProfileStore& store) {
            store.WriteInt("Setting", "MusicKey", stored);
            store.WriteInt("Setting", "VerticalRatioKey", 9);
        });
        MakeView();
        QCOMPARE(view_->ScaleParams().degrees.Key().Tonic(), key);
        // The stored 9 comes out as 3, whichever key the row stores.
        QCOMPARE(view_->AmplitudeIndex(), 3);
    }

    void aRetuningScrollsBothOpenStringsIntoView() {
        MakeView(1160);  // the erhu's D4 and A4 in view
        // The zhonghu's strings lie seven semitones lower: 41 becomes 34 (G3) and 48 becomes 41
        // (D4).
        context_->Setup().SetTuning(kZhonghuTuning);
        const QRect visible = view_->VisibleCanvasRect();
        QVERIFY(visible.left() <= NoteLineX(34) - 65);  // G3 and its caption
        QVERIFY(visible.right() >= NoteLineX(41) + 65);
        // Without a retuning the player's scrolling stays as it is.
        view_->horizontalScrollBar()->setValue(1500);
        Paint();
        // A key change also alters the setup, but the open strings stay where they are, so the
        // view must not scroll.
        context_->Setup().SetKey(kKeyD);
        Paint();
        QCOMPARE(view_->horizontalScrollBar()->value(), 1500);
    }

    void scrollPositionSurvivesARestart() {
        // Built by hand because MakeView sets a scroll position of its own, which would hide the
        // restored one.
        view_ = std::make_unique<GraphView>(test::GraphAudioOf(*engine_), **context_);
        view_->resize(800, 400);
        view_->show();
        QCoreApplication::processEvents();
        QCOMPARE(view_->horizontalScrollBar()->value(), ReadScrollPos(context_->Store()));
        view_->horizontalScrollBar()->setValue(777);
        // The position is written when the view is destroyed, so the store is read only after
        // this.
        view_.reset();
        QCOMPARE(ReadScrollPos(context_->Store()), 777);
        // A second context on the same store file stands for the next start of the program.
        test::TestContext restarted(UiLanguage::English, {}, context_->StorePath());
        view_ = std::make_unique<GraphView>(test::GraphAudioOf(*engine_), *restarted);
        view_->resize(800, 400);
        view_->show();
        QCoreApplication::processEvents();
        QCOMPARE(view_->horizontalScrollBar()->value(), 777);
        QCOMPARE(view_->VisibleCanvasRect().left(), 777);
        view_.reset();  // before its context
    }
};

QTEST_MAIN(GraphViewTest)
#include "graph_view_test.moc"
