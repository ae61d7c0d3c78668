// The control bar: its boxes write straight into the view (and the store where they persist),
// 3D toggles, the tool buttons, the auto-hide count and the texts by language.

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>
#include <vector>

#include "app/core/profile_store.h"
#include "app/core/settings.h"
#include "app/texts/ui_language.h"
#include "fake_graph_view.h"
#include "music/note_table.h"
#include "tests/support/modal_answer.h"
#include "tests/support/test_context.h"
#include "ui/graph/control_bar.h"
#include "ui/graph/full_screen_dialog.h"
#include "ui/graph/practice_row.h"

using namespace tonvara;

// Runs a real ControlBar over a fake view that records what it is told. Each test, and each data
// row, gets a new context, store, view and bar. The pointer position comes from the test and most
// ticks are called by hand, so the auto-hide count does not depend on the mouse or, apart from one
// test, on waiting.
class SetBarTest : public QObject {
    Q_OBJECT

  private:
    std::unique_ptr<test::TestContext> context_;
    // Borrowed from context_, valid only until cleanup() resets it.
    ProfileStore* store_ = nullptr;
    std::unique_ptr<FakeGraphView> view_;
    // A child widget of view_, which deletes it; it must not be deleted here.
    ControlBar* bar_ = nullptr;
    // What the bar is told about the pointer, in global coordinates. Empty means that the position
    // could not be read, which is not the same as being outside the bar.
    std::optional<QPoint> pointer_;

    template <typename T>
    T* Child(const char* name) {
        auto* child = bar_->findChild<T*>(name);
        if (child == nullptr) {
            // QVERIFY cannot be used here, since on failure it returns without a value. qFatal
            // ends the run with the missing name instead of letting a null pointer reach the
            // caller.
            qFatal("no child %s", name);
        }
        return child;
    }

    // Shows the bar the way the view does: synchronise, then place and show.
    void ShowBar() {
        bar_->Synchronise();
        bar_->PlaceOver(view_->width());
        bar_->show();
    }

  private slots:
    void init() {
        context_ = std::make_unique<test::TestContext>();
        store_ = &context_->Store();
        view_ = std::make_unique<FakeGraphView>();
        view_->show();
        bar_ = new ControlBar(view_.get(), **context_, view_.get());
        // Far from any place the bar takes, so ticks count as "away" unless a test moves the
        // pointer.
        pointer_ = QPoint(-1000, -1000);
        bar_->SetPointerSource([this] { return pointer_; });
        // Starts from false, so that a true seen later comes from the test's own action.
        view_->scaleDirty = false;
    }

    void cleanup() {
        // The view goes first and takes the bar with it, because the bar was built on the context
        // and must not outlive it.
        view_.reset();
        context_.reset();
    }

    void boxesHoldTheirEntriesAndStartHidden() {
        QVERIFY(!bar_->isVisibleTo(view_.get()));
        auto* key = Child<QComboBox>("keyBox");
        auto* amplitude = Child<QComboBox>("amplitudeBox");
        auto* notation = Child<QComboBox>("notationBox");
        // The index is the number of semitones above C, so 6 is #F/bG and 7 is G. In the amplitude
        // box, entry n shows n + 1 marks, so the last of the seven shows seven.
        QCOMPARE(key->count(), 12);
        QCOMPARE(key->itemText(6), QString("1 = #F/bG"));
        QCOMPARE(key->itemText(7), QString("1 = G"));
        QCOMPARE(amplitude->count(), 7);
        QCOMPARE(amplitude->itemText(6), QString("#######"));
        QCOMPARE(notation->count(), 3);
        QCOMPARE(notation->itemText(2), QString("c d e f g"));
        QCOMPARE(key->currentIndex(), -1);  // nothing selected before the first synchronise
    }

    void synchroniseShowsTheSetupsKeyAndTheViewsValues() {
        (*context_)->setup.SetKey(MusicKey(9));
        view_->amplitudeIndex = 0;
        view_->notation = 2;
        ShowBar();
        QCOMPARE(Child<QComboBox>("keyBox")->currentText(), QString("1 = A"));
        QCOMPARE(Child<QComboBox>("amplitudeBox")->currentText(), QString("#"));
        QCOMPARE(Child<QComboBox>("notationBox")->currentText(), QString("c d e f g"));
        // A value with no entry shows no selection rather than a wrong one.
        view_->amplitudeIndex = 12;
        bar_->Synchronise();
        QCOMPARE(Child<QComboBox>("amplitudeBox")->currentIndex(), -1);
    }

    // The key box has no row here: its choice goes to the setup and not to the view, and is tested
    // on its own below.
    void choiceReachesViewAtOnce_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("storedName");  // empty: the choice is not stored
        QTest::newRow("amplitude") << "amplitudeBox"
                                   << "VerticalRatioKey";
        QTest::newRow("notation") << "notationBox"
                                  << "";
    }
    void choiceReachesViewAtOnce() {
        QFETCH(QString, box);
        QFETCH(QString, storedName);
        // Both start at the middle of the notation box's three entries, so Down still has an entry
        // to move to in either box: 1 becomes 2.
        view_->amplitudeIndex = 1;
        view_->notation = 1;
        ShowBar();
        auto* combo = Child<QComboBox>(box.toLatin1().constData());
        // Worked out before the key press, so it is the index expected afterwards.
        const int chosen = combo->currentIndex() + 1;
        combo->setFocus();
        // A real key press takes the user's path. Setting the index from code, as Synchronise()
        // does, must not count as a choice, so it would not test this.
        QTest::keyClick(combo, Qt::Key_Down);  // the user picks the next entry

        const int viewValue = box == "amplitudeBox" ? view_->amplitudeIndex : view_->notation;
        QCOMPARE(viewValue, chosen);
        QVERIFY(view_->scaleDirty);
        QCOMPARE(view_->invalidations, 1);
        if (!storedName.isEmpty()) {
            // A second store on the same path reads what was really written, not what the first
            // one may still hold in memory. The fallback -99 is no valid index, so it marks a
            // missing entry.
            ProfileStore reread(context_->StorePath());
            QCOMPARE(reread.ReadInt("Setting", storedName.toStdString(), -99), chosen);
        } else {
            // Nothing reaches the store: the next start shows the first notation again.
            QCOMPARE(store_->ReadInt("Setting", "MusicKey", -99), -99);
            QCOMPARE(store_->ReadInt("Setting", "VerticalRatioKey", -99), -99);
        }
    }

    // The key is the setup's: each step of the choice is told once, and written at once.
    void chosenKeyGoesToTheSetupAndIsWhatTheNextStartReads() {
        ShowBar();
        std::vector<SetupField> told;
        const SetupSubscription follow =
            (*context_)->setup.Subscribe([&told](SetupField field) { told.push_back(field); });
        auto* key = Child<QComboBox>("keyBox");
        key->setFocus();
        // The key starts at C, index 0, so seven steps down end at G, index 7.
        for (int i = 0; i < 7; ++i) {
            QTest::keyClick(key, Qt::Key_Down);
        }
        QCOMPARE((*context_)->setup.Key(), MusicKey(7));
        // Seven equal entries show one notice for each step and no notice about another field.
        QCOMPARE(told, std::vector<SetupField>(7, SetupField::Key));
        QCOMPARE(ReadMusicKey(ProfileStore(context_->StorePath())), MusicKey(7));
    }

    // The string mode box sets "1 =" from the open strings, shows the mode of any key chosen in
    // the key box, none for a key that has none, and follows a change of tuning.
    void stringModeAndKeyAlwaysAgree() {
        ShowBar();
        PlayerSetup& setup = (*context_)->setup;
        auto* mode = Child<QComboBox>("stringModeBox");
        QCOMPARE(mode->count(), 6);
        QCOMPARE(mode->itemText(0), QString::fromUtf8("1–5"));
        // With "1 = C" the open strings D and A are the 2 and the 6 of the scale, which gives the
        // name of the mode.
        QCOMPARE(mode->currentText(), QString::fromUtf8("2–6"));  // D is the 2 of "1 = C"
        mode->setFocus();
        QTest::keyClick(mode, Qt::Key_Up);  // 6-3, 5-2, 1-5 lie above 2-6
        QTest::keyClick(mode, Qt::Key_Up);
        QCOMPARE(mode->currentText(), QString::fromUtf8("5–2"));
        // In "5–2" the D string is the 5, so the 1 is G, semitone 7. The choice must reach the
        // setup, the key box and the stored value alike.
        QCOMPARE(setup.Key(), MusicKey(7));
        QCOMPARE(Child<QComboBox>("keyBox")->currentIndex(), 7);
        QCOMPARE(ReadMusicKey(ProfileStore(context_->StorePath())), MusicKey(7));
        // Only the tuning changes and the key stays G. The open strings are now G and D, the 1 and
        // the 5 of G, so the same key shows another mode.
        setup.SetTuning(kZhonghuTuning);
        QCOMPARE(mode->currentText(), QString::fromUtf8("1–5"));
        setup.SetKey(MusicKey(1));
        // No mode fits the key of #C with these strings, so the box shows no selection. The
        // tooltip and the accessible description must then hold some text for the user.
        QCOMPARE(mode->currentIndex(), -1);
        QVERIFY(!mode->toolTip().isEmpty());
        QVERIFY(!mode->accessibleDescription().isEmpty());
    }

    // Synchronising moves the boxes to new entries from code. If that were taken for a choice,
    // merely showing the bar would redraw the graph and write to the store.
    void synchronisingDoesNotCountAsAChoice() {
        (*context_)->setup.SetKey(MusicKey(4));
        ShowBar();
        QCOMPARE(view_->invalidations, 0);
        QVERIFY(!view_->scaleDirty);
        QCOMPARE(store_->ReadInt("Setting", "VerticalRatioKey", -99), -99);
    }

    void threeDTogglesAndTwiceRestores() {
        ShowBar();
        auto* button = Child<QPushButton>("threeDButton");
        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(view_->threeD);
        QVERIFY(view_->scaleDirty);
        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(!view_->threeD);
        // One redraw for each click, with none left out when 3D is switched off again.
        QCOMPARE(view_->invalidations, 2);
    }

    void toolButtonsCallTheirOpenersWithTheView() {
        QWidget* playerParent = nullptr;
        QWidget* trainingParent = nullptr;
        QWidget* practiceParent = nullptr;
        ShowBar();
        // Before the application fills the openers the tools do not exist.
        QVERIFY(!Child<QPushButton>("mp3Button")->isEnabled());
        QVERIFY(!Child<QPushButton>("trainingButton")->isEnabled());
        QVERIFY(!Child<QPushButton>("practiceButton")->isEnabled());
        QVERIFY(Child<QPushButton>("fullScreenButton")->isEnabled());
        // The openers are filled while the bar is hidden, and the buttons are expected to work
        // from the next showing on.
        bar_->hide();
        (*context_)->tools.Set(Tool::Player, [&](QWidget* parent) { playerParent = parent; });
        (*context_)->tools.Set(Tool::ScaleTraining,
                               [&](QWidget* parent) { trainingParent = parent; });
        (*context_)->tools.Set(Tool::Practice, [&](QWidget* parent) { practiceParent = parent; });
        ShowBar();
        QTest::mouseClick(Child<QPushButton>("mp3Button"), Qt::LeftButton);
        QCOMPARE(playerParent, view_.get());
        // Checked between the clicks, so that a button which also opens its neighbour's tool is
        // caught.
        QCOMPARE(trainingParent, nullptr);
        QTest::mouseClick(Child<QPushButton>("trainingButton"), Qt::LeftButton);
        QCOMPARE(trainingParent, view_.get());
        QCOMPARE(practiceParent, nullptr);
        QTest::mouseClick(Child<QPushButton>("practiceButton"), Qt::LeftButton);
        QCOMPARE(practiceParent, view_.get());
    }

    void fullScreenShowsTheVisiblePartUntilAKey() {
        ShowBar();
        // A left edge of 300 stands for a scrolled graph, so a dialog that always started at 0
        // would fail.
        view_->visible = QRect(300, 0, 640, 331);
        QRect shownPart;
        bool closedOnKey = false;
        // The click below does not return until the dialog closes, so the answer has to be set up
        // first and does its work while the dialog is open. It copies what it sees into locals, to
        // be checked once the dialog is gone.
        test::ModalAnswer<FullScreenDialog> answer([&](FullScreenDialog& open) {
            QCOMPARE(&open, view_->fullScreen);
            shownPart = open.SourceRect();
            QTest::keyClick(&open, Qt::Key_A);
            closedOnKey = !open.isVisible();
        });
        QTest::mouseClick(Child<QPushButton>("fullScreenButton"), Qt::LeftButton);
        // Checked before the copied values, which mean nothing if the answer never ran.
        QVERIFY2(answer.InTime(), qPrintable(answer.Failure()));
        QCOMPARE(shownPart, QRect(300, 0, 640, 331));
        QVERIFY(closedOnKey);
        // The view must not keep a pointer to the closed dialog.
        QCOMPARE(view_->fullScreen, nullptr);
        QCOMPARE(view_->invalidations, 1);  // the view draws itself again
    }

    void withoutAViewEveryHandlerDoesNothing() {
        // The bar has no view to work on, but still has view_ as its parent widget, which shows
        // and deletes it.
        auto* orphan = new ControlBar(nullptr, **context_, view_.get());
        (*context_)->tools.Set(Tool::Player, [](QWidget*) { QFAIL("opened without a view"); });
        orphan->Synchronise();
        orphan->show();
        for (const char* name : {"mp3Button", "threeDButton", "fullScreenButton"}) {
            QTest::mouseClick(orphan->findChild<QPushButton*>(name), Qt::LeftButton);
        }
        auto* key = orphan->findChild<QComboBox*>("keyBox");
        key->setFocus();
        QTest::keyClick(key, Qt::Key_Down);
        // The bar does have a context, so a key press could still reach the store; without a view
        // it must not.
        QCOMPARE(store_->ReadInt("Setting", "MusicKey", -99), -99);
        QVERIFY(!view_->scaleDirty);
        QCOMPARE(view_->fullScreen, nullptr);
    }

    // Ten ticks away are allowed and the eleventh hides the bar. The redraw comes with the hiding
    // and not before, so the ticks that only count cost the view nothing.
    void hidesAtTheEleventhTickAway() {
        ShowBar();
        for (int tick = 1; tick <= 10; ++tick) {
            bar_->OnAutoHideTick();
        }
        QVERIFY(bar_->isVisible());
        QCOMPARE(bar_->AwayTicks(), 10);
        QCOMPARE(view_->invalidations, 0);
        bar_->OnAutoHideTick();
        QVERIFY(!bar_->isVisible());
        QCOMPARE(view_->invalidations, 1);
        // Hidden, the count rests at 0.
        bar_->OnAutoHideTick();
        QCOMPARE(bar_->AwayTicks(), 0);
    }

    void pointerBackInsideRestartsTheCount() {
        ShowBar();
        // Nine ticks away, then one inside: the count must fall to 0 at once and not merely stop
        // growing.
        for (int tick = 0; tick < 9; ++tick) {
            bar_->OnAutoHideTick();
        }
        pointer_ = bar_->mapToGlobal(QPoint(5, 5));
        bar_->OnAutoHideTick();
        QCOMPARE(bar_->AwayTicks(), 0);
        // The bar's rows run from 0 to height() - 1, so y = height() is the first row outside it.
        pointer_ = bar_->mapToGlobal(QPoint(5, bar_->height()));  // just below the bar
        for (int tick = 0; tick < 10; ++tick) {
            bar_->OnAutoHideTick();
        }
        QVERIFY(bar_->isVisible());
        // An unreadable pointer neither counts nor resets.
        pointer_.reset();
        // The count stands at 10, where each wrong reading would show: counted as away, this tick
        // would hide the bar, and counted as inside, it would set the count to 0.
        bar_->OnAutoHideTick();
        QCOMPARE(bar_->AwayTicks(), 10);
        QVERIFY(bar_->isVisible());
    }

    void ownTimerDrivesTheCount() {
        ShowBar();
        // No tick is called by hand here. The macro keeps the event loop running, so the bar's own
        // timer has to bring the first tick within 2.5 seconds, with the pointer still away.
        QTRY_COMPARE_WITH_TIMEOUT(bar_->AwayTicks(), 1, 2500);
    }

    void labelsDrawBlueOverTheGraph() {
        // The view's drawing area takes the Base role, as a scroll area's viewport does.
        QWidget viewport;
        viewport.setBackgroundRole(QPalette::Base);
        viewport.setAutoFillBackground(true);
        // Declared after the viewport and so destroyed before it; the other way round the viewport
        // would delete a child that lives on the stack.
        ControlBar bar(view_.get(), **context_, &viewport);
        bar.show();
        const QImage label = bar.findChild<QLabel*>("keyLabel")->grab().toImage();
        int blue = 0;
        int dark = 0;
        for (int y = 0; y < label.height(); ++y) {
            for (int x = 0; x < label.width(); ++x) {
                const QColor c = label.pixelColor(x, y);
                // The limits allow for smoothed glyph edges. Some clearly blue pixels prove that
                // the text is drawn in its colour, and a single dark one would mean that another
                // text or background colour got in.
                blue += c.blue() > 200 && c.red() < 80 && c.green() < 80;
                dark += c.blue() < 80 && c.red() < 80 && c.green() < 80;
            }
        }
        QVERIFY2(blue > 10 && dark == 0, qPrintable(QString("%1 %2").arg(blue).arg(dark)));
    }

    void textsFollowTheLanguage_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<QStringList>("texts");  // labels, then Full Screen, Scale Training
        QTest::newRow("english") << int(kLanguageCodeEnglish)
                                 << QStringList{"Key", "Amplitude", "Notation", "Full Screen",
                                                "Scale Training"};
        QTest::newRow("chinese") << int(kLanguageCodeChinese)
                                 << QStringList{"主调", "幅度", "唱名", "全屏幕显示", "音阶训练"};
        QTest::newRow("japanese") << int(kLanguageCodeJapanese)
                                  << QStringList{"キー", "振幅", "移動ド表示", "全画面表示",
                                                 "音階訓練"};
    }
    void textsFollowTheLanguage() {
        QFETCH(int, code);
        QFETCH(QStringList, texts);
        // The language belongs to the context, so each row builds its own. The view from init()
        // serves unchanged, since only the bar's texts are read.
        test::TestContext context(UiLanguageFromCode(static_cast<std::uint16_t>(code)));
        ControlBar bar(view_.get(), *context, nullptr);
        QCOMPARE(bar.findChild<QLabel*>("keyLabel")->text(), texts[0]);
        QCOMPARE(bar.findChild<QLabel*>("amplitudeLabel")->text(), texts[1]);
        QCOMPARE(bar.findChild<QLabel*>("notationLabel")->text(), texts[2]);
        QCOMPARE(bar.findChild<QPushButton*>("fullScreenButton")->text(), texts[3]);
        QCOMPARE(bar.findChild<QPushButton*>("trainingButton")->text(), texts[4]);
        QCOMPARE(bar.findChild<QPushButton*>("mp3Button")->text(), QString("MP3"));
        QCOMPARE(bar.findChild<QPushButton*>("threeDButton")->text(), QString("3D"));
        QVERIFY(bar.findChild<QLabel*>("keyLabel")->font().bold());
        QCOMPARE(bar.findChild<QLabel*>("keyLabel")->palette().color(QPalette::WindowText),
                 QColor(0, 0, 255));
    }

    // At the default 960-pixel window the graph pane is 740 pixels wide: every button shows its
    // whole text and the row ends inside the pane, in every language.
    void buttonsFitTheirTextsInsideTheDefaultGraph_data() {
        QTest::addColumn<int>("code");
        QTest::newRow("english") << int(kLanguageCodeEnglish);
        QTest::newRow("chinese") << int(kLanguageCodeChinese);
        QTest::newRow("japanese") << int(kLanguageCodeJapanese);
    }
    void buttonsFitTheirTextsInsideTheDefaultGraph() {
        QFETCH(int, code);
        test::TestContext context(UiLanguageFromCode(static_cast<std::uint16_t>(code)));
        ControlBar bar(view_.get(), *context, nullptr);
        int rowEnd = 0;
        for (const char* name :
             {"mp3Button", "threeDButton", "fullScreenButton", "trainingButton"}) {
            auto* button = bar.findChild<QPushButton*>(name);
            const int text = button->fontMetrics().horizontalAdvance(button->text());
            // The 8 pixels leave room for the button's frame beside the text.
            QVERIFY2(button->width() >= text + 8, name);
            // QRect's right() is the last column inside, so + 1 gives the width used: a button
            // ending at column 739 just fits into 740.
            rowEnd = std::max(rowEnd, button->geometry().right() + 1);
        }
        QVERIFY2(rowEnd <= 740, qPrintable(QString::number(rowEnd)));
    }

    // At the default 960-pixel window the graph is 740 pixels wide; narrower and wider too:
    // every control of the bar lies inside it, none over another, each text whole, in every
    // language; what does not fit goes on to another line and the bar grows to hold it.
    void everyControlShowsWholeAtAnyWidth_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("width");
        // Three languages by three widths give nine rows, named like "english 740".
        for (const auto& [name, code] : {std::pair("english", kLanguageCodeEnglish),
                                         std::pair("chinese", kLanguageCodeChinese),
                                         std::pair("japanese", kLanguageCodeJapanese)}) {
            for (int width : {740, 520, 1200})
                QTest::addRow("%s %d", name, width) << int(code) << width;
        }
    }
    void everyControlShowsWholeAtAnyWidth() {
        QFETCH(int, code);
        QFETCH(int, width);
        test::TestContext context(UiLanguageFromCode(static_cast<std::uint16_t>(code)));
        // Declared after the context, so the view and its child bar are destroyed while the
        // context still exists.
        FakeGraphView view;
        view.resize(width, 331);
        // Hooks that do nothing are enough, because only the layout is measured here.
        const DroneHooks drone{[](double) {}, [] {}, [](double) {}};
        auto* bar = new ControlBar(&view, *context, &view, drone);
        // A Scala file chosen after the bar was built: its name shows whole as well.
        context->setup.SetProfile(IntonationProfile::Scala("/home/player/meantone.scl", {}));
        view.show();
        bar->Synchronise();
        bar->PlaceOver(width);
        bar->show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        // Lets layout work still waiting in the event queue finish before positions are measured.
        QCoreApplication::processEvents();
        QCOMPARE(bar->width(), width);
        QList<QWidget*> controls;
        // The search goes through nested widgets too, so it also meets plain containers; the type
        // test keeps the labels, boxes, buttons and sliders.
        for (QWidget* w : bar->findChildren<QWidget*>()) {
            if (w->isVisibleTo(bar) &&
                (qobject_cast<QLabel*>(w) || qobject_cast<QComboBox*>(w) ||
                 qobject_cast<QAbstractButton*>(w) || qobject_cast<QSlider*>(w)))
                controls << w;
        }
        // Without a lower limit, an empty list would pass the loops below with nothing checked.
        QVERIFY(controls.size() >= 20);
        for (QWidget* control : controls) {
            // A control may sit inside a container, where its own position is relative to that
            // container. Mapping to the bar makes the places comparable.
            const QRect place(control->mapTo(bar, QPoint(0, 0)), control->size());
            QVERIFY2(bar->rect().contains(place),
                     qPrintable(control->objectName() + " at " + QString::number(place.x()) + "," +
                                QString::number(place.y())));
            for (QWidget* other : controls) {
                // A control nested in another covers part of it by nature, so such pairs are not
                // counted as overlapping.
                if (other == control || other->isAncestorOf(control) ||
                    control->isAncestorOf(other))
                    continue;
                const QRect there(other->mapTo(bar, QPoint(0, 0)), other->size());
                QVERIFY2(!place.intersects(there),
                         qPrintable(control->objectName() + " over " + other->objectName()));
            }
            QString text;
            // The room for text depends on the control: a label has its full width, a push button
            // loses 8 pixels to its frame, and a box has only its edit field, without the arrow.
            // For other controls the text stays empty and only the place is checked.
            int room = control->width();
            if (auto* label = qobject_cast<QLabel*>(control)) {
                text = label->text();
            } else if (auto* button = qobject_cast<QPushButton*>(control)) {
                text = button->text();
                room -= 8;
            } else if (auto* box = qobject_cast<QComboBox*>(control)) {
                text = box->currentText();
                QStyleOptionComboBox option;
                option.initFrom(box);
                room = box->style()
                           ->subControlRect(QStyle::CC_ComboBox, &option,
                                            QStyle::SC_ComboBoxEditField, box)
                           .width();
            }
            if (!text.isEmpty())
                QVERIFY2(control->fontMetrics().horizontalAdvance(text) <= room,
                         qPrintable(control->objectName() + ": " + text));
        }
        // The box shows the file name alone, without the folders of the path.
        QCOMPARE(bar->findChild<QComboBox*>("profileBox")->currentText(), QString("meantone.scl"));
    }

    // From the keyboard: opened with the focus on the key box, Tab walks every control in
    // reading order, out of the last one to what follows and the bar closes; Shift+Tab out of
    // the first likewise; Escape closes it and the focus goes back where it came from. While a
    // bar so opened holds the focus the pointer's absence does not hide it; a bar the pointer
    // opened hides as it always has, a box of it focused or not.
    void theKeyboardWalksTheBarAndLeavesIt() {
        // Filled before the bar is built, because a disabled button is skipped by Tab and would be
        // missing from the walk.
        for (Tool tool : {Tool::Player, Tool::ScaleTraining, Tool::Practice, Tool::Pieces})
            (*context_)->tools.Set(tool, [](QWidget*) {});
        QWidget window;
        // Qt's tab order follows the order of creation, so "before", the view with its bar, and
        // "after" must be created in this order for the walk to enter and leave as expected.
        auto* before = new QPushButton("before", &window);
        auto* view = new FakeGraphView(&window);
        view->move(0, 30);
        const DroneHooks drone{[](double) {}, [] {}, [](double) {}};
        auto* bar = new ControlBar(view, **context_, view, drone);
        auto* after = new QPushButton("after", &window);
        after->move(0, 400);
        window.resize(820, 440);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QApplication::setActiveWindow(&window);
        bar->SetPointerSource([] { return QPoint(-1000, -1000); });
        auto open = [&](QWidget* from) {
            // The starting widget holds the focus before the bar opens and is also passed on, so
            // that Escape has a place to return to.
            from->setFocus();
            bar->Synchronise();
            bar->PlaceOver(view->width());
            bar->show();
            bar->OpenFromKeyboard(from);
        };

        open(before);
        const std::vector<QWidget*>& stops = bar->TabStops();
        QCOMPARE(stops.front(), bar->findChild<QWidget*>("keyBox"));
        QCOMPARE(int(stops.size()), 16);
        // Each round checks the focus first and then presses Tab, so the sixteenth press is the
        // one that leaves the bar.
        for (QWidget* stop : stops) {
            QCOMPARE(QApplication::focusWidget(), stop);
            QVERIFY(bar->isVisible());
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        QCOMPARE(QApplication::focusWidget(), after);
        QVERIFY(!bar->isVisible());

        open(after);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        // The bar was opened from "after", yet Shift+Tab goes to what stands before the bar in the
        // tab order. Only Escape goes back to where the focus came from.
        QCOMPARE(QApplication::focusWidget(), before);
        QVERIFY(!bar->isVisible());

        open(after);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        // Fifteen ticks are more than the eleven that hide a bar opened by the pointer, so it is
        // the focus that keeps this one open. Two Tabs from the first stop have led to stops[2].
        for (int tick = 0; tick < 15; ++tick)
            bar->OnAutoHideTick();
        QVERIFY(bar->isVisible());
        QCOMPARE(QApplication::focusWidget(), stops[2]);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(!bar->isVisible());
        QCOMPARE(QApplication::focusWidget(), after);

        // Opened by the pointer, with a box clicked: the pointer away hides it as before.
        bar->Synchronise();
        bar->PlaceOver(view->width());
        bar->show();
        // OpenFromKeyboard() is not called this time, so a focused box must not keep the bar open
        // through the eleven ticks that follow.
        stops[1]->setFocus(Qt::MouseFocusReason);
        for (int tick = 0; tick <= 10; ++tick)
            bar->OnAutoHideTick();
        QVERIFY(!bar->isVisible());
        // A hidden bar must not keep the focus, or key presses would go to a control nobody can
        // see.
        QVERIFY(!bar->isAncestorOf(QApplication::focusWidget()));
    }

    // The bar covers the graph under it: nothing of the graph shows between its controls.
    void coversTheGraphWithItsOwnBackground() {
        // Red stands for the graph, so red found in the grabbed strip would be the graph showing
        // through. The view is grabbed and not the bar, because only there are both painted
        // together.
        view_->composite.fill(Qt::red);
        ShowBar();
        const QImage shown = view_->grab(QRect(0, 0, view_->width(), 80)).toImage();
        int red = 0;
        for (int y = 0; y < shown.height(); ++y) {
            for (int x = 0; x < shown.width(); ++x) {
                const QColor c = shown.pixelColor(x, y);
                red += c.red() > 200 && c.green() < 60 && c.blue() < 60;
            }
        }
        QCOMPARE(red, 0);
    }
};

QTEST_MAIN(SetBarTest)
#include "control_bar_test.moc"
