// Every window of the program as a keyboard and screen-reader user meets it, in each language:
// each control that takes the focus has a name a screen reader can say, in the window's
// language, and Tab, pressed again and again, reaches every enabled one.
#include <QAbstractButton>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QDateTime>
#include <QPointer>
#include <QRadioButton>
#include <QScrollBar>
#include <QSet>
#include <QTabBar>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>

#include "app/core/notation_choice.h"
#include "app/core/settings.h"
#include "app/core/ui_loop.h"
#include "app/texts/texts.h"
#include "app/texts/ui_language.h"
#include "app/window/about_dialog.h"
#include "app/window/main_window.h"
#include "audio/audio_engine.h"
#include "history/practice_history.h"
#include "history/practice_recorder.h"
#include "platform/virtual_audio_device.h"
#include "tests/support/engine_doors.h"
#include "tests/support/test_context.h"
#include "tests/support/test_signals.h"
#include "tests/ui/fake_graph_view.h"
#include "ui/common/button_image.h"
#include "ui/common/ui_text.h"
#include "ui/graph/bar_handle.h"
#include "ui/graph/control_bar.h"
#include "ui/graph/custom_profile_dialog.h"
#include "ui/graph/full_screen_dialog.h"
#include "ui/graph/graph_view.h"
#include "ui/graph/harmonics_dialog.h"
#include "ui/panel/control_panel.h"
#include "ui/pieces/piece_window.h"
#include "ui/practice/practice_window.h"
#include "ui/review/review_window.h"
#include "ui/tools/engine_parameter_hooks.h"
#include "ui/tools/fingerboard_view.h"
#include "ui/tools/metronome_dialog.h"
#include "ui/tools/mic_volume_dialog.h"
#include "ui/tools/parameter_dialog.h"
#include "ui/tools/player_dialog.h"
#include "ui/tools/scale_training_dialog.h"

namespace tonvara {
namespace {

QString Describe(const QWidget* widget) {
    const QString name = widget->objectName();
    return QString::fromLatin1(widget->metaObject()->className()) +
           (name.isEmpty() ? QString() : " \"" + name + "\"");
}

// The widgets of `window` itself (not of windows it opened) that Tab should stop at.
QList<QWidget*> FocusableControls(QWidget* window) {
    QList<QWidget*> controls;
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        if (widget->window() == window && widget->isVisible() && widget->isEnabled() &&
            (widget->focusPolicy() & Qt::TabFocus) && !widget->focusProxy()) {
            controls.push_back(widget);
        }
    }
    return controls;
}

// The English text of every id whose translation into `language` reads differently: a name
// that is one of these was left untranslated.
QSet<QString> EnglishOnlyTexts(UiLanguage language) {
    QSet<QString> english;
    if (language == UiLanguage::English)
        return english;
    for (int id = 0; id < static_cast<int>(TextId::Count); ++id) {
        const QString source = UiText(static_cast<TextId>(id), UiLanguage::English);
        if (source != UiText(static_cast<TextId>(id), language))
            english.insert(source);
    }
    return english;
}

// What a screen reader would say for the widget, and what it labels it with.
QStringList NameProblems(QWidget* widget, UiLanguage language) {
    QStringList problems;
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
    const QString name = face ? face->text(QAccessible::Name).trimmed() : QString();
    if (name.isEmpty()) {
        problems << Describe(widget) + " has no accessible name";
        return problems;
    }
    // Boxes, sliders and fields say their value; what they are for is their label's text,
    // related to them as their buddy, or a name of their own.
    // A button says its text; a tab bar its tabs' titles.
    const bool saysItsOwnName =
        qobject_cast<QAbstractButton*>(widget) != nullptr || qobject_cast<QTabBar*>(widget);
    if (!saysItsOwnName && widget->accessibleName().isEmpty() &&
        face->relations(QAccessible::Label).isEmpty()) {
        problems << Describe(widget) + " (\"" + name + "\") has no label and no name";
    }
    if (EnglishOnlyTexts(language).contains(widget->accessibleName()))
        problems << Describe(widget) + " is named in English: " + widget->accessibleName();
    return problems;
}

// The buttons of the exclusive group `widget` belongs to (radio buttons, the metronome's
// meters), or none. Such a group is one Tab stop, its checked button; the arrow keys move inside.
QList<QAbstractButton*> ExclusiveGroupOf(QWidget* widget) {
    auto* button = qobject_cast<QAbstractButton*>(widget);
    QList<QAbstractButton*> group;
    if (!button)
        return group;
    if (button->group() && button->group()->exclusive())
        return button->group()->buttons();
    if (qobject_cast<QRadioButton*>(button) && button->autoExclusive()) {
        for (QRadioButton* sibling :
             button->parentWidget()->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly))
            group.push_back(sibling);
    }
    return group;
}

// Controls a keyboard user works that Tab skips altogether. The scale-training fingerboard is a
// picture that does nothing when pressed.
QStringList FocusPolicyProblems(QWidget* window) {
    QStringList problems;
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        const bool control =
            qobject_cast<QAbstractButton*>(widget) || qobject_cast<QAbstractSlider*>(widget) ||
            qobject_cast<QComboBox*>(widget) || qobject_cast<QAbstractSpinBox*>(widget);
        if (control && widget->window() == window && widget->isVisible() && widget->isEnabled() &&
            !(widget->focusPolicy() & Qt::TabFocus) && !qobject_cast<FingerboardView*>(widget) &&
            ExclusiveGroupOf(widget).isEmpty() && !qobject_cast<QScrollBar*>(widget)) {
            problems << Describe(widget) + " cannot take the focus";
        }
    }
    return problems;
}

// Presses Tab from the first control until the focus comes round again, and lists the controls
// it never reached; `order` receives the focus's stops in turn.
QStringList TabProblems(QWidget* window, const QList<QWidget*>& controls, QList<QWidget*>& order,
                        QWidget* from) {
    QStringList problems;
    if (controls.isEmpty())
        return problems;
    QApplication::setActiveWindow(window);
    (from ? from : controls.front())->setFocus(Qt::TabFocusReason);
    QSet<QWidget*> reached;
    QWidget* start = QApplication::focusWidget();
    if (!start)
        return {"nothing in " + Describe(window) + " takes the focus"};
    for (int presses = 0; presses < 4 * controls.size() + 4; ++presses) {
        QWidget* focused = QApplication::focusWidget();
        order.push_back(focused);
        // A box's line edit holds the focus for the box.
        for (QWidget* w = focused; w && w != window; w = w->parentWidget())
            reached.insert(w);
        QTest::keyClick(focused, Qt::Key_Tab);
        if (QApplication::focusWidget() == start)
            break;
        if (QApplication::focusWidget() == focused) {
            problems << "Tab stays in " + Describe(focused);
            break;
        }
    }
    const auto groupReached = [&reached](QWidget* control) {
        const QList<QAbstractButton*> group = ExclusiveGroupOf(control);
        return std::any_of(group.begin(), group.end(),
                           [&reached](QAbstractButton* b) { return reached.contains(b); });
    };
    for (QWidget* control : controls) {
        if (!reached.contains(control) && !groupReached(control))
            problems << "Tab never reaches " + Describe(control);
    }
    return problems;
}

QRect PlaceInWindow(const QWidget* widget) {
    return {widget->mapTo(widget->window(), QPoint(0, 0)), widget->size()};
}

// The reader's way through a window: rows from the top, each from the left. `next` reads after
// `control` when it starts below the middle of it, or to its right in its row (a button a little
// higher up beside a field still reads with it).
bool ReadsAfter(const QWidget* control, const QWidget* next) {
    const QRect a = PlaceInWindow(control);
    const QRect b = PlaceInWindow(next);
    const bool below = b.top() >= a.center().y();
    const bool besideToTheRight =
        b.left() >= a.center().x() && b.top() < a.bottom() && b.bottom() > a.top() - a.height();
    return below || besideToTheRight;
}

// Where Tab goes back against the reading, from the control first in reading order round to it
// again. `order`: the walk's stops, as TabProblems found them.
QStringList ReadingOrderProblems(const QList<QWidget*>& order) {
    QStringList problems;
    if (order.size() < 2)
        return problems;
    // The walk may start anywhere; the reading starts at the left of the top row: of the stops
    // that begin beside the highest one, the leftmost.
    const auto highest = std::min_element(order.begin(), order.end(), [](QWidget* a, QWidget* b) {
        return PlaceInWindow(a).top() < PlaceInWindow(b).top();
    });
    const QRect topRow = PlaceInWindow(*highest);
    auto first = highest;
    for (auto it = order.begin(); it != order.end(); ++it) {
        const QRect place = PlaceInWindow(*it);
        if (place.top() <= topRow.bottom() && place.left() < PlaceInWindow(*first).left())
            first = it;
    }
    QList<QWidget*> fromFirst =
        order.mid(first - order.begin()) + order.mid(0, first - order.begin());
    for (qsizetype i = 1; i < fromFirst.size(); ++i) {
        if (!ReadsAfter(fromFirst[i - 1], fromFirst[i]))
            problems << "Tab goes from " + Describe(fromFirst[i - 1]) + " back to " +
                            Describe(fromFirst[i]);
    }
    return problems;
}

// from: where the walk starts, the first control by default. readingOrder: whether Tab follows
// the window's rows (not in the main window, whose two panes are read one after the other).
QStringList WalkProblems(QWidget* window, UiLanguage language, QList<QWidget*>* tabOrder = nullptr,
                         QWidget* from = nullptr, bool readingOrder = true) {
    window->show();
    if (!QTest::qWaitForWindowExposed(window))
        return {Describe(window) + " was not shown"};
    const QList<QWidget*> controls = FocusableControls(window);
    QStringList problems;
    for (QWidget* control : controls)
        problems << NameProblems(control, language);
    QList<QWidget*> order;
    problems << TabProblems(window, controls, order, from);
    if (readingOrder)
        problems << ReadingOrderProblems(order);
    problems << FocusPolicyProblems(window);
    if (tabOrder)
        *tabOrder = order;
    for (QString& problem : problems)
        problem = Describe(window) + ": " + problem;
    return problems;
}

}  // namespace

class AccessibilityWalkTest : public QObject {
    Q_OBJECT

    VirtualAudioDevices devices_;

    // One language's program: its context with every tool openable, its engine.
    struct Program {
        explicit Program(UiLanguage language, VirtualAudioDevices& devices)
            : context(language), engine(devices, context.messages, PostToUiLoop, context.Setup()) {
            for (Tool tool : {Tool::About, Tool::Metronome, Tool::Player, Tool::ScaleTraining,
                              Tool::Practice, Tool::Pieces})
                context->tools.Set(tool, [](QWidget*) {});
        }
        test::TestContext context;
        AudioEngine engine;
    };

  private slots:
    void initTestCase() {
        // The level dialog shows only with a device to set.
        devices_.AddCaptureSource("Built-in Audio", 30000, "alsa_input.pci");
    }

    void everyWindow_data() {
        QTest::addColumn<int>("language");
        QTest::newRow("English") << int(UiLanguage::English);
        QTest::newRow("Chinese") << int(UiLanguage::Chinese);
        QTest::newRow("Japanese") << int(UiLanguage::Japanese);
    }
    void everyWindow() {
        QFETCH(int, language);
        const auto lang = static_cast<UiLanguage>(language);
        Program program(lang, devices_);
        AppContext& context = *program.context;
        AudioEngine& engine = program.engine;
        // The windows that open the take review show their buttons for it.
        context.reviewTake = [](const std::string&, QWidget*) {};
        QStringList problems;

        // The main window: the control panel and the scale graph.
        {
            MainWindowPanes panes;
            panes.makeControlPanel = [&](QWidget* parent) -> QWidget* {
                PanelHooks hooks;
                hooks.startAudio = [](ControlPanel&) {};
                return new ControlPanel(test::PanelAudioOf(engine), context, parent, hooks);
            };
            panes.makeGraphView = [&](QWidget* parent) -> QWidget* {
                return new GraphView(test::GraphAudioOf(engine), context, parent);
            };
            panes.stopAudio = [] {};
            MainWindow frame(panes, context);
            frame.resize(900, 500);
            QList<QWidget*> order;
            problems << WalkProblems(&frame, lang, &order, nullptr, false);
            auto* panel = qobject_cast<ControlPanel*>(frame.ControlPanel());
            QVERIFY(panel);
            // Tab goes through the panel from the top as it reads, then on to the graph.
            const QList<QWidget*> panelOrder{
                panel->Meter(),           panel->InnerStringButton(), panel->OuterStringButton(),
                panel->MetronomeButton(), panel->ParametersButton(),  panel->RecordButton(),
                panel->PlayButton(),      panel->StopButton(),        panel->SaveButton(),
                panel->HelpButton(),      panel->MeterFaceToggle(),   frame.GraphView()};
            const qsizetype meterAt = order.indexOf(panel->Meter());
            QVERIFY(meterAt >= 0);
            const QList<QWidget*> fromMeter = order.mid(meterAt) + order.mid(0, meterAt);
            QCOMPARE(fromMeter.mid(0, panelOrder.size()), panelOrder);
            // The picture buttons say what their tooltips say.
            for (ButtonImage* button : {panel->RecordButton(), panel->HelpButton()})
                QCOMPARE(button->accessibleName(), button->toolTip());
            auto* graph = qobject_cast<GraphView*>(frame.GraphView());
            QVERIFY(graph);
            // After the graph its control bar's handle.
            QCOMPARE(order.value(order.indexOf(graph) + 1), graph->Handle());

            // The control bar opened from the keyboard (F10), walked from its first control:
            // every control named and reached, in reading order, and Tab out of its last goes
            // on to the panel and closes it.
            graph->setFocus(Qt::TabFocusReason);
            QTest::keyClick(graph, Qt::Key_F10);
            ControlBar* bar = graph->Bar();
            QVERIFY(bar && bar->isVisible());
            QCOMPARE(QApplication::focusWidget(), bar->TabStops().front());
            QList<QWidget*> barOrder;
            problems << WalkProblems(&frame, lang, &barOrder, bar->TabStops().front(), false);
            // Within the bar, as it reads.
            problems << ReadingOrderProblems(barOrder.mid(0, bar->TabStops().size()));
            QList<QWidget*> enabledStops;
            for (QWidget* stop : bar->TabStops()) {
                if (stop->isEnabled())
                    enabledStops << stop;
            }
            QCOMPARE(barOrder.mid(0, enabledStops.size()), enabledStops);
            QCOMPARE(barOrder.value(enabledStops.size()), panel->Meter());
            QVERIFY(!bar->isVisible());
            // The handle too: Space opens the bar, Shift+Tab leaves it back to the handle.
            graph->Handle()->setFocus(Qt::TabFocusReason);
            QTest::keyClick(graph->Handle(), Qt::Key_Space);
            QVERIFY(bar->isVisible());
            QCOMPARE(QApplication::focusWidget(), bar->TabStops().front());
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
            QCOMPARE(QApplication::focusWidget(), graph->Handle());
            QVERIFY(!bar->isVisible());
            // Escape closes it where F10 opened it from.
            panel->PlayButton()->setFocus(Qt::TabFocusReason);
            QTest::keyClick(panel->PlayButton(), Qt::Key_F10);
            QVERIFY(bar->isVisible());
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            QVERIFY(!bar->isVisible());
            QCOMPARE(QApplication::focusWidget(), panel->PlayButton());
        }
        // The control bar over the graph, with the profile and drone row.
        {
            FakeGraphView view;
            view.show();
            const DroneHooks drone{[](double) {}, [] {}, [](double) {}};
            auto* bar = new ControlBar(&view, context, &view, drone);
            bar->Synchronise();
            bar->setGeometry(0, 0, view.width(), 80);
            bar->show();
            problems << WalkProblems(&view, lang);
            FullScreenDialog full(view.CompositeImage(), view.VisibleCanvasRect());
            problems << WalkProblems(&full, lang);
            QPointer<HarmonicsDialog> harmonics;
            OpenHarmonicsDialog(harmonics, view, HarmonicString::Inner, lang);
            problems << WalkProblems(harmonics, lang);
            delete harmonics;
            CustomProfileDialog custom(StepOffsets{}, lang, nullptr);
            problems << WalkProblems(&custom, lang);
        }
        // The tools.
        {
            ParameterDialog parameters(
                context.setup, engine.Options(), devices_,
                EngineParameterHooks(test::ParameterAudioOf(engine), context), lang);
            problems << WalkProblems(&parameters, lang);
            MicVolumeDialog level(devices_.CreateMixer(), lang);
            problems << WalkProblems(&level, lang);
            QPointer<MetronomeDialog> metronome;
            OpenMetronomeDialog(metronome, engine.Metronome(), PostToUiLoop, context, nullptr);
            problems << WalkProblems(metronome, lang);
            delete metronome;
            QPointer<ScaleTrainingDialog> training;
            OpenScaleTraining(
                training, engine.Tones(), [] { return PitchReading{}; }, lang, nullptr);
            problems << WalkProblems(training, lang);
            delete training;
            QPointer<PlayerDialog> player;
            OpenPlayerWindow(player, engine.PlayThread(), engine.Listening(), context, nullptr);
            problems << WalkProblems(player, lang);
            delete player;
            AboutDialog about(context);
            problems << WalkProblems(&about, lang);
        }
        // The practice window.
        {
            QTemporaryDir dir;
            PracticeHistory history((dir.path() + "/history.db").toStdString(), {});
            PracticeRecorder recorder(history, context.setup,
                                      [] { return QDateTime::currentMSecsSinceEpoch(); });
            NotationChoice notation;
            PracticeWindow practice(recorder, lang, notation, nullptr,
                                    {.review = [](QWidget*, const std::string&) {}});
            problems << WalkProblems(&practice, lang);
            // The Pieces window, on a bundled piece.
            PieceWindow pieces(test::PiecesAudioOf(engine), context, history,
                               QStringLiteral(TONVARA_PIECES), nullptr);
            problems << WalkProblems(&pieces, lang);
        }
        // The take review, its notes found.
        {
            const test::MelodyTake take =
                test::PlayMelody({{.hz = 293.66, .seconds = 0.8}, {.hz = 329.63, .seconds = 0.8}},
                                 {1.0, 0.5}, 8000.0);
            NotationChoice notation;
            ReviewWindow review(std::make_unique<TakeAnalysisRun>(
                                    std::make_shared<const std::vector<std::int16_t>>(take.samples),
                                    context.setup.Degrees()),
                                "take.wav", context.setup, lang, notation, engine.TakePlayback(),
                                nullptr);
            review.setAttribute(Qt::WA_DeleteOnClose, false);
            review.WaitForNotes();
            problems << WalkProblems(&review, lang);
        }
        for (const QString& problem : problems)
            qWarning().noquote() << problem;
        QVERIFY2(problems.isEmpty(),
                 qPrintable(QString("%1 problems, listed above").arg(problems.size())));
    }

    // Each button that paints itself shows where the keyboard focus is.
    void customDrawnButtonsShowTheFocus() {
        Program program(UiLanguage::English, devices_);
        PanelHooks hooks;
        hooks.startAudio = [](ControlPanel&) {};
        ControlPanel panel(test::PanelAudioOf(program.engine), *program.context, nullptr, hooks);
        panel.resize(215, 480);
        QPointer<PlayerDialog> player;
        OpenPlayerWindow(player, program.engine.PlayThread(), program.engine.Listening(),
                         *program.context, nullptr);
        auto* playerOpen = player->findChild<QAbstractButton*>("openButton");
        QVERIFY(playerOpen);
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        for (QAbstractButton* button : std::initializer_list<QAbstractButton*>{
                 panel.PlayButton(), panel.Meter(), playerOpen}) {
            QApplication::setActiveWindow(button->window());
            panel.setFocus();
            button->clearFocus();
            const QImage plain = button->grab().toImage();
            button->setFocus(Qt::TabFocusReason);
            QVERIFY(button->hasFocus());
            QVERIFY2(button->grab().toImage() != plain, qPrintable(Describe(button)));
        }
        delete player;

        // The graph shows the focus frame too, and so does its control bar's handle.
        GraphView graph(test::GraphAudioOf(program.engine), *program.context);
        graph.resize(600, 331);
        graph.show();
        QVERIFY(QTest::qWaitForWindowExposed(&graph));
        QApplication::setActiveWindow(&graph);
        for (QWidget* shown : std::initializer_list<QWidget*>{&graph, graph.Handle()}) {
            graph.clearFocus();
            graph.Handle()->clearFocus();
            QCoreApplication::processEvents();
            const QImage plain = graph.grab().toImage();
            shown->setFocus(Qt::TabFocusReason);
            QVERIFY(shown->hasFocus());
            QCoreApplication::processEvents();
            QVERIFY2(graph.grab().toImage() != plain, qPrintable(Describe(shown)));
        }

        QApplication::setActiveWindow(&panel);
        panel.PlayButton()->setFocus(Qt::TabFocusReason);
        const QString folder = qEnvironmentVariable("TONVARA_SCREENSHOTS");
        if (!folder.isEmpty()) {
            panel.grab().save(folder + "/control_panel_focus.png");
            panel.Meter()->setFocus(Qt::TabFocusReason);
            panel.grab().save(folder + "/control_panel_meter_focus.png");
        }
    }
};

}  // namespace tonvara

QTEST_MAIN(tonvara::AccessibilityWalkTest)
#include "accessibility_walk_test.moc"
