// The program's panes and its practice, built as the program builds them, on the private sound
// server under 1 = D: the server plays D4 in tune, E4 10 cents sharp and F#4 15 cents flat, the
// control bar's Practice button opens the practice window, and its session view has a bar for
// each degree played with its count and mean; the bars follow the notation chosen in the bar.
// When a change of key ends the session, the history view of every key has the day's degrees. In
// the three languages, as /e, /c and /j choose them; pictures are kept in $TONVARA_SCREENSHOTS when
// set.
#include <QComboBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>
#include <vector>

#include "app/core/command_line.h"
#include "app/core/settings.h"
#include "app/core/ui_notice_loop.h"
#include "app/texts/ui_language.h"
#include "audio/audio_engine.h"
#include "music/degree_slot.h"
#include "platform/pulse_audio_device.h"
#include "tests/e2e/sample_in_sink.h"
#include "tests/support/engine_doors.h"
#include "tests/support/test_context.h"
#include "ui/graph/control_bar.h"
#include "ui/graph/graph_view.h"
#include "ui/panel/control_panel.h"
#include "ui/practice/practice_run.h"
#include "ui/practice/practice_window.h"

using namespace tonvara;

namespace {

constexpr MusicKey kKeyOfD{2};

struct Played {
    int note;
    double cents;
};
constexpr Played kPlayed[] = {{41, 0.0}, {43, 10.0}, {45, -15.0}};

void Keep(const QImage& image, const QString& name) {
    const QString folder = qEnvironmentVariable("TONVARA_SCREENSHOTS");
    if (!folder.isEmpty())
        image.save(folder + "/" + name + ".png");
}

// The user picks the entry after the one shown, as with the keyboard.
void ChooseNext(QComboBox* box) {
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Down);
}

}  // namespace

class PracticeWindowE2eTest : public QObject {
    Q_OBJECT

  private slots:
    void TheWindowShowsTheDegreesPlayed_data() {
        QTest::addColumn<QString>("option");
        QTest::newRow("en") << "/e";
        QTest::newRow("zh") << "/c";
        QTest::newRow("ja") << "/j";
    }
    void TheWindowShowsTheDegreesPlayed() {
        QFETCH(QString, option);
        const QString code = QTest::currentDataTag();
        const UiLanguage language =
            ResolveUiLanguage(ParseCommandLine({option.toStdString()}).languageOverride);
        test::TestContext context(language, [](ProfileStore& store) {
            WriteAnalysisMode(AnalysisMode::Precision, store);
            WriteMusicKey(kKeyOfD, store);
        });
        QTemporaryDir data;
        {
            UiNoticeLoop notices;
            PulseAudioDevices devices(context.messages);
            AudioEngine engine(devices, context.messages, notices.Executor(), context.Setup());
            PracticeRun practice(
                test::PracticeAudioOf(engine), *context,
                std::filesystem::path(data.path().toStdString()) / "practice.sqlite");
            ControlPanel panel(test::PanelAudioOf(engine), *context);
            GraphView graph(test::GraphAudioOf(engine), *context);
            graph.resize(800, 400);
            panel.show();
            graph.show();
            QVERIFY(QTest::qWaitForWindowExposed(&graph));
            QVERIFY2(engine.Capture().IsOpen(),
                     context.messages.errors.empty() ? "" : context.messages.errors[0].c_str());

            std::vector<test::PlayedNote> notes;
            for (const Played& p : kPlayed)
                notes.push_back(test::NoteOff(p.note, p.cents, 2.5));
            const test::SampleInSink sound(notes);
            QVERIFY(sound.Play());
            PracticeRecorder& recorder = practice.Recorder();
            QTRY_VERIFY_WITH_TIMEOUT(
                recorder.Session() != nullptr && recorder.Session()->Notes().size() == 3, 15000);

            // The bar drops down at the graph's top edge; its Practice button opens the window.
            QTest::mouseMove(graph.viewport(), QPoint(300, 120));
            QTest::mouseMove(graph.viewport(), QPoint(300, 9));
            QVERIFY(graph.Bar() != nullptr);
            QTest::mouseClick(graph.Bar()->findChild<QPushButton*>("practiceButton"),
                              Qt::LeftButton);
            PracticeWindow* window = practice.Window();
            QVERIFY(window != nullptr);
            QVERIFY(QTest::qWaitForWindowExposed(window));

            const std::vector<DegreeBar> bars = window->SessionBars();
            QCOMPARE(bars.size(), std::size(kPlayed));
            for (std::size_t i = 0; i < bars.size(); ++i) {
                QCOMPARE(bars[i].step, SlotOfNote(MusicKey(kKeyOfD), kPlayed[i].note).step);
                QCOMPARE(bars[i].label, QString::number(i + 1));
                QCOMPARE(bars[i].count, 1);
                QVERIFY2(std::abs(bars[i].meanCents - kPlayed[i].cents) < 1.0,
                         qPrintable(QString("%1: %2").arg(bars[i].label).arg(bars[i].meanCents)));
            }
            Keep(window->RenderSession({760, 460}, 1.0), "practice-e2e-session-" + code);
            Keep(window->grab().toImage(), "practice-e2e-window-" + code);

            // Solfège in the graph's bar: the window writes it too.
            ChooseNext(graph.Bar()->findChild<QComboBox*>("notationBox"));
            QCOMPARE(window->SessionBars()[0].label, QString("do"));
            Keep(window->RenderSession({760, 460}, 1.0), "practice-e2e-session-solfege-" + code);

            // Another key ends the session with the next pass; the history has its day.
            const std::uint64_t passes = engine.Analyzer().PassCount();
            ChooseNext(graph.Bar()->findChild<QComboBox*>("keyBox"));
            QTRY_VERIFY_WITH_TIMEOUT(engine.Analyzer().PassCount() > passes + 1, 5000);
            QTRY_VERIFY_WITH_TIMEOUT(window->SessionBars().empty(), 5000);
            window->ShowHistory(true);
            // The history follows the setup into the new key, where nothing is played yet; the
            // window's key box brings back the day's D (its first entry: every key).
            QVERIFY(window->HistoryDays().empty());
            window->KeyBox()->setFocus();
            QTest::keyClick(window->KeyBox(), Qt::Key_Home);
            QCOMPARE(window->ViewKey(), std::nullopt);
            const std::vector<DayFigures>& days = window->HistoryDays();
            QCOMPARE(days.size(), std::size_t{1});
            QCOMPARE(days[0].meanByStep.size(), std::size(kPlayed));
            for (const Played& p : kPlayed) {
                const double mean =
                    days[0].meanByStep.at(SlotOfNote(MusicKey(kKeyOfD), p.note).step);
                QVERIFY2(std::abs(mean - p.cents) < 1.0, qPrintable(QString::number(mean)));
            }
            Keep(window->RenderHistory({760, 460}, 1.0), "practice-e2e-history-" + code);

            const auto sessions = practice.History().Sessions(0, INT64_MAX);
            QCOMPARE(sessions.size(), std::size_t{1});
            QCOMPARE(sessions[0].record.setup.reference.Key(), kKeyOfD);
            QVERIFY(context.messages.errors.empty());
            panel.StopAudio();
            engine.Stop();
            practice.Finish();
            // The notices of the stop read the engine's buffers: they run while it is there.
            QCoreApplication::processEvents();
        }
    }
};

QTEST_MAIN(PracticeWindowE2eTest)
#include "practice_window_e2e_test.moc"
