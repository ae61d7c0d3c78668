// The window program with the precision analysis hears notes the private server plays into its
// sink under 1 = D; after it exits, its practice history holds the session with each degree
// played once and its deviation within a cent, however loaded the machine.
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <chrono>
#include <cmath>
#include <thread>
#include <vector>

#include "app/core/profile_store.h"
#include "app/core/settings.h"
#include "history/practice_history.h"
#include "music/note_table.h"
#include "tests/e2e/sample_in_sink.h"

using namespace tonvara;

class PracticeE2eTest : public QObject {
    Q_OBJECT

  private slots:
    void TheSessionOfTheTonesHeardIsKept() {
        QTemporaryDir config, data;
        {
            // The precision analysis under 1 = D.
            ProfileStore store(config.filePath("Quillark/Tonvara.ini"));
            WriteAnalysisMode(AnalysisMode::Precision, store);
            WriteMusicKey(kKeyD, store);
        }
        QProcess program;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("XDG_CONFIG_HOME", config.path());
        env.insert("XDG_DATA_HOME", data.path());
        program.setProcessEnvironment(env);
        program.setProcessChannelMode(QProcess::ForwardedChannels);
        program.start(TONVARA_PROGRAM, {"/m"});
        QVERIFY(program.waitForStarted(5000));
        // The idle sink's monitor is late at first.
        std::this_thread::sleep_for(std::chrono::seconds(3));
        // D4 in tune, F#4 15 cents flat, A4 5 cents sharp.
        const std::pair<int, double> played[] = {{41, 0.0}, {45, -15.0}, {48, 5.0}};
        std::vector<test::PlayedNote> notes;
        for (const auto& [note, cents] : played)
            notes.push_back(test::NoteOff(note, cents, 2.5));
        const test::SampleInSink sound(notes);
        QVERIFY(sound.Play());
        std::this_thread::sleep_for(std::chrono::duration<double>(sound.Seconds() + 0.5));
        program.terminate();
        QVERIFY(program.waitForFinished(15000));
        QCOMPARE(program.exitCode(), 0);

        PracticeHistory history(
            std::filesystem::path(data.path().toStdString()) / "Quillark/Tonvara/practice.sqlite",
            {});
        QVERIFY(history.Available());
        const auto sessions = history.Sessions(0, INT64_MAX);
        QCOMPARE(sessions.size(), std::size_t{1});
        QCOMPARE(sessions[0].record.setup.reference.Key(), kKeyD);
        QCOMPARE(sessions[0].record.setup.source, PracticeSource::Microphone);
        for (const StoredNote& n : history.Notes(sessions[0].id))
            qInfo("note %d step %d at %.3f s for %.3f s: %+.2f cents", n.event.note,
                  n.event.slot.step, n.event.startSeconds, n.event.seconds, n.event.equalCents);
        std::map<int, StoredDegree> byStep;
        for (const StoredDegree& d : history.Degrees(0, INT64_MAX))
            byStep[d.slot.step] = d;
        for (const auto& [note, cents] : played) {
            const int step = SlotOfNote(MusicKey(2), note).step;
            QVERIFY2(byStep.contains(step), qPrintable(QString("step %1").arg(step)));
            QCOMPARE(byStep[step].count, 1);
            QVERIFY2(std::abs(byStep[step].equalMeanCents - cents) < 1.0,
                     qPrintable(QString("step %1: %2").arg(step).arg(byStep[step].equalMeanCents)));
        }
    }
};

QTEST_GUILESS_MAIN(PracticeE2eTest)
#include "practice_e2e_test.moc"
