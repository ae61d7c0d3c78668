// The harmonics dialog: the fundamental it selects for each string, the "<" / ">" steps and
// their limits, the note list, the order/interval switch, a single instance, and Enter and
// Escape leaving it open.

#include <QButtonGroup>
#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <memory>

#include "app/texts/ui_language.h"
#include "fake_graph_view.h"
#include "ui/graph/harmonics_dialog.h"

using namespace tonvara;

// The dialog works on a FakeGraphView, whose plain fields take the place of the graph: open string
// offset, shift of each string, kind of display, and marks for a dirty scale and for redraws. A
// test sets fields, calls Open, clicks or chooses, and reads the fields back. A fundamental is the
// string's open note, 48 for the outer and 41 for the inner, plus offset plus shift, and that sum
// is also its index in the note list.
class HarmonicsDialogTest : public QObject {
    Q_OBJECT

  private:
    std::unique_ptr<FakeGraphView> view_;
    QPointer<HarmonicsDialog> dialog_;  // as the graph view keeps it
    // Read when Open is called, so a test has to set it before.
    UiLanguage language_ = UiLanguage::English;

    void Open(HarmonicString string) { OpenHarmonicsDialog(dialog_, *view_, string, language_); }
    HarmonicsDialog* OpenDialog() const { return dialog_; }

    // Looks a widget up by its object name. QVERIFY cannot be used here, as it returns without a
    // value, so a missing dialog or child ends the run with a message instead of a null pointer
    // being used.
    template <typename T>
    T* Child(const char* name) {
        QWidget* dialog = OpenDialog();
        if (dialog == nullptr) {
            qFatal("no harmonics dialog");
        }
        auto* child = dialog->findChild<T*>(name);
        if (child == nullptr) {
            qFatal("no child %s", name);
        }
        return child;
    }
    QComboBox* NoteBox() { return Child<QComboBox>("noteBox"); }
    void Click(const char* name) { QTest::mouseClick(Child<QWidget>(name), Qt::LeftButton); }
    // The user picks an entry from the list.
    void Choose(int index) {
        // Setting the index from code does not emit activated, which Qt keeps for choices by the
        // user, so the signal is sent by hand.
        NoteBox()->setCurrentIndex(index);
        emit NoteBox()->activated(index);
    }
    // Clears what opening or choosing has left, so that the later checks count only the action
    // under test.
    void ResetMarks() {
        view_->scaleDirty = false;
        view_->invalidations = 0;
    }

  private slots:
    void init() {
        // One test object serves all the test functions, so a language set by an earlier one would
        // otherwise remain.
        language_ = UiLanguage::English;
        view_ = std::make_unique<FakeGraphView>();
        view_->show();
    }

    void cleanup() {
        view_.reset();  // owns the dialog
        // The QPointer turns null only when the dialog is destroyed, so this shows that the dialog
        // went with the view.
        QCOMPARE(OpenDialog(), nullptr);
    }

    void outerStringOpensOnA4AndStepsUp() {
        Open(HarmonicString::Outer);
        QCOMPARE(NoteBox()->count(), 88);
        QCOMPARE(NoteBox()->currentText(), QString("A4"));
        QVERIFY(Child<QLabel>("outerPicture")->isVisible());
        QVERIFY(!Child<QLabel>("innerPicture")->isVisible());
        // The tiles are the graph's own "H" markers.
        QCOMPARE(Child<QLabel>("outerPicture")->pixmap().size(), QSize(15, 16));
        QCOMPARE(Child<QLabel>("innerPicture")->pixmap().size(), QSize(15, 16));
        ResetMarks();
        for (int i = 0; i < 3; ++i) {
            Click("stepUp");
        }
        // A4 is entry 48, so three steps lead to 51, C5.
        QCOMPARE(NoteBox()->currentText(), QString("C5"));
        QCOMPARE(view_->outerShift, 3);
        QCOMPARE(view_->innerShift, 0);
        QVERIFY(view_->scaleDirty);
        // Each step asks for one redraw.
        QCOMPARE(view_->invalidations, 3);
        Click("stepDown");
        QCOMPARE(view_->outerShift, 2);
    }

    void retunedInnerStringFollowsTheList() {
        // Two semitones down, the inner string's D4 (41) becomes C4 (39), and the dialog has to
        // open on that.
        view_->openStringOffset = -2;
        Open(HarmonicString::Inner);
        QCOMPARE(NoteBox()->currentText(), QString("C4"));
        QVERIFY(Child<QLabel>("innerPicture")->isVisible());
        QVERIFY(!Child<QLabel>("outerPicture")->isVisible());
        ResetMarks();
        // The shift has to make up for the retuning: 41 - 2 + shift = 41 gives a shift of 2.
        Choose(41);  // D4
        // The inner "H" marker stands on note 41 + offset + shift.
        QCOMPARE(41 + view_->openStringOffset + view_->innerShift, 41);
        QVERIFY(view_->scaleDirty);
        QCOMPARE(view_->invalidations, 1);
    }

    void stepsStopAtTheEndsOfTheList_data() {
        QTest::addColumn<int>("start");
        QTest::addColumn<QString>("button");
        QTest::newRow("below A0") << 0 << "stepDown";
        QTest::newRow("above C8") << 87 << "stepUp";
    }
    void stepsStopAtTheEndsOfTheList() {
        QFETCH(int, start);
        QFETCH(QString, button);
        Open(HarmonicString::Outer);
        Choose(start);
        const int shift = view_->outerShift;
        // Choosing the start note marks the scale itself, so the marks are cleared before the
        // step.
        ResetMarks();
        Click(button.toLatin1().constData());
        QCOMPARE(NoteBox()->currentIndex(), start);
        QCOMPARE(view_->outerShift, shift);
        // A step at the end changes nothing, so it must not cause a redraw either.
        QVERIFY(!view_->scaleDirty);
        QCOMPARE(view_->invalidations, 0);
    }

    void fundamentalOffTheListHasNothingToStepFrom() {
        // C8 chosen, then the open strings retuned up: the fundamental lies above the list.
        view_->outerShift = 39;
        // 48 + 5 + 39 = 92, while the last entry, C8, is 87, so no entry can be selected.
        view_->openStringOffset = 5;
        Open(HarmonicString::Outer);
        QCOMPARE(NoteBox()->currentIndex(), -1);
        ResetMarks();
        // Stepping down would lead towards the list, but without a selected entry neither button
        // does anything.
        Click("stepDown");
        Click("stepUp");
        QCOMPARE(view_->outerShift, 39);
        QCOMPARE(view_->invalidations, 0);
    }

    void stepAfterRetuningFollowsTheListAgain() {
        Open(HarmonicString::Outer);
        view_->openStringOffset = 2;  // the parameter dialog retunes while it is open
        Click("stepUp");              // from A4 in the list
        // The step starts from the entry shown, 48, and not from the retuned fundamental, 50. It
        // reaches 49, which takes a shift of -1.
        QCOMPARE(48 + view_->openStringOffset + view_->outerShift, 49);
        QCOMPARE(NoteBox()->currentIndex(), 49);
    }

    void kindSwitchAppliesToBothStringsAtOnce() {
        // Kind 1 shows by interval and 0 by order; the dialog takes its checked button from the
        // view when it opens.
        view_->harmonicsKind = 1;
        Open(HarmonicString::Inner);
        QVERIFY(Child<QRadioButton>("byInterval")->isChecked());
        ResetMarks();
        Click("byOrder");
        QCOMPARE(view_->harmonicsKind, 0);
        QVERIFY(view_->scaleDirty);
        // One click changes both radio buttons, yet only one redraw may follow.
        QCOMPARE(view_->invalidations, 1);
        Click("byInterval");
        QCOMPARE(view_->harmonicsKind, 1);
        QCOMPARE(view_->innerShift, 0);
    }

    void onlyOneDialogKeepingItsString() {
        Open(HarmonicString::Outer);
        HarmonicsDialog* first = OpenDialog();
        Open(HarmonicString::Inner);
        QCOMPARE(OpenDialog(), first);
        // The second call asked for the inner string, but the open dialog stays as it is.
        QCOMPARE(first->String(), HarmonicString::Outer);
        QVERIFY(Child<QLabel>("outerPicture")->isVisible());
        QCOMPARE(view_->findChildren<HarmonicsDialog*>().size(), 1);
    }

    void enterAndEscapeLeaveItOpen() {
        Open(HarmonicString::Outer);
        QWidget* dialog = OpenDialog();
        // Focus and key events need a window that is really on the screen.
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        // By default a QDialog closes on Escape and lets Enter press a button. The keys are
        // therefore tried with the focus on a button, the list and a radio button, and then on the
        // dialog itself.
        for (const char* focus : {"stepUp", "noteBox", "byInterval"}) {
            Child<QWidget>(focus)->setFocus();
            for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
                QTest::keyClick(Child<QWidget>(focus), key);
            }
        }
        QTest::keyClick(dialog, Qt::Key_Escape);
        QVERIFY(dialog->isVisible());
        QCOMPARE(OpenDialog(), dialog);
        // Enter did not press the focused ">" button.
        QCOMPARE(view_->outerShift, 0);
    }

    void closeBoxDestroysItAndANewOneCanOpen() {
        Open(HarmonicString::Outer);
        OpenDialog()->close();
        // Closing only schedules the deletion. Deferred deletes have to be sent explicitly here,
        // since the test has no running event loop that would carry them out.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(OpenDialog(), nullptr);
        // The new dialog takes the new string, unlike a second call while one is open.
        Open(HarmonicString::Inner);
        QCOMPARE(OpenDialog()->String(), HarmonicString::Inner);
    }

    void textsFollowTheLanguage_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<QStringList>("texts");  // title, by order, by interval
        // The cast matches the column's declared type, which Qt Test requires exactly.
        QTest::newRow("english") << int(kLanguageCodeEnglish)
                                 << QStringList{"Select Fundamental Tone",
                                                "Display Harmonics By Order",
                                                "Display Harmonics By Interval"};
        QTest::newRow("chinese") << int(kLanguageCodeChinese)
                                 << QStringList{"选择泛音基音", "用倍率显示泛音", "用音程显示泛音"};
        QTest::newRow("japanese") << int(kLanguageCodeJapanese)
                                  << QStringList{"ハーモニクス基音選択", "倍率でハーモニクス表示",
                                                 "音程でハーモニクス表示"};
    }
    void textsFollowTheLanguage() {
        QFETCH(int, code);
        QFETCH(QStringList, texts);
        language_ = UiLanguageFromCode(static_cast<std::uint16_t>(code));
        Open(HarmonicString::Outer);
        QCOMPARE(OpenDialog()->windowTitle(), texts[0]);
        QCOMPARE(Child<QRadioButton>("byOrder")->text(), texts[1]);
        QCOMPARE(Child<QRadioButton>("byInterval")->text(), texts[2]);
    }
};

QTEST_MAIN(HarmonicsDialogTest)
#include "harmonics_dialog_test.moc"
