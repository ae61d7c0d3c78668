// Only the player's notes reach the practice history, end to end from the microphone's
// fragments through the engine's intake and both analyses to the recorder, in the classic
// analysis the display shows by default. The room is simulated: what the microphone hears is
// the program's own tones, while they sound, and what the player plays.
//
//  - Scale training: a run in which nothing is played keeps nothing (the guide tones are the
//    program's own); a run that is played keeps the answers alone, each with its own cents, under
//    the run's key.
//  - A reference tone (the open string's) and a note clicked on the graph are not the player's;
//    the note played after them is.
//  - A history of the release before figures were kept from equal temperament is brought
//    forward with the offsets this run knows: the settings' custom table, a Scala file read.
#include <QComboBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <array>
#include <cmath>
#include <optional>
#include <vector>

#include "app/core/practice_settings.h"
#include "app/core/ui_loop.h"
#include "audio/audio_engine.h"
#include "audio/recording_player.h"
#include "history/practice_history.h"
#include "music/note_table.h"
#include "platform/virtual_audio_device.h"
#include "tests/support/engine_doors.h"
#include "tests/support/manual_clock.h"
#include "tests/support/older_history.h"
#include "tests/support/test_context.h"
#include "tests/support/test_signals.h"
#include "ui/practice/practice_run.h"
#include "ui/tools/scale_training_dialog.h"

namespace tonvara {
namespace {

constexpr MusicKey kKeyOfTheSetup = kKeyC;  // 1 = C on the control bar; training runs in D

// The microphone in a room: the program's tones as they sound, the player's note on top.
class Room {
  public:
    Room(AudioEngine& engine) : engine_(engine) {}

    // What the player plays from now on: a note `cents` off, or nothing.
    void Play(std::optional<int> note, double cents = 0.0) {
        playerHz_ = note ? ShiftByCents(table_.NoteFrequency(*note), cents) : 0.0;
    }

    // `seconds` of what the microphone hears, fragment by fragment, each analysed and its
    // passes delivered before the next.
    void Hear(double seconds) {
        const auto fragments =
            static_cast<int>(std::lround(seconds * kSampleRate / kFragmentSamples));
        for (int f = 0; f < fragments; ++f) {
            std::array<std::int16_t, kFragmentSamples> tone{}, player{}, heard{};
            tones_.Fill(tone, OwnToneHz());
            player_.Fill(player, playerHz_);
            for (std::size_t i = 0; i < heard.size(); ++i)
                heard[i] = static_cast<std::int16_t>(tone[i] + player[i]);
            engine_.Intake().IntakeFragment(heard);
            while (engine_.Analyzer().RunPendingPass()) {
            }
            QCoreApplication::processEvents();
        }
    }

  private:
    // What the program sounds now: a note of the tone player, or an open string's tone.
    double OwnToneHz() const {
        if (engine_.Tones().IsPlaying())
            return table_.NoteFrequency(engine_.Tones().ToneNote());
        // The open strings of the erhu, D4 and A4.
        if (engine_.Player().IsOpen() && !engine_.Player().IsPlayingRecording())
            return table_.NoteFrequency(
                engine_.Player().Content() == PlayerContent::InnerStringTone ? 41 : 48);
        return 0.0;
    }

    AudioEngine& engine_;
    NoteTable table_;
    test::ToneStream tones_{test::Harmonics({5000, 2500, 1200})};
    test::ToneStream player_{test::Harmonics({6000, 3000, 1500, 700})};
    double playerHz_ = 0.0;
};

}  // namespace

class PracticeRunTest : public QObject {
    Q_OBJECT

    struct Program {
        Program()
            : context(UiLanguage::English, [](ProfileStore&) {}),
              engine(devices, context.messages, PostToUiLoop, context.Setup()),
              run(test::PracticeAudioOf(engine), *context,
                  dir.filePath("practice.sqlite").toStdString(), &clock),
              room(engine) {
            context.Setup().SetKey(kKeyOfTheSetup);
        }
        QTemporaryDir dir;
        test::TestContext context;
        VirtualAudioDevices devices;
        AudioEngine engine;
        test::ManualClock clock;
        PracticeRun run;
        Room room;
    };

    // A five-note run of scale training in D, the player answering each target `answers[n]`
    // cents off in its answer time (nothing: not at all).
    static void TrainingRun(Program& program, const std::optional<std::vector<double>>& answers) {
        program.context->tools.Open(Tool::ScaleTraining, nullptr);
        ScaleTrainingDialog* dialog = program.run.ScaleTraining();
        QVERIFY(dialog);
        dialog->ScaleBox()->setCurrentIndex(static_cast<int>(ScaleKind::FiveNotes));
        QCOMPARE(dialog->KeyBox()->currentText(), QString("D"));
        dialog->StartButton()->click();
        QVERIFY(dialog->Running());
        std::size_t answered = 0;
        int lastTone = -1;
        while (dialog->Running()) {
            program.clock.Fire();
            if (program.engine.Tones().IsPlaying())
                lastTone = program.engine.Tones().ToneNote();
            // The player plays the target heard, only when it is theirs to answer.
            if (answers && dialog->Answering() && answered < answers->size())
                program.room.Play(lastTone, (*answers)[answered++]);
            else if (!dialog->Answering())
                program.room.Play(std::nullopt);
            program.room.Hear(1.0);
        }
        program.room.Play(std::nullopt);
        program.room.Hear(1.0);
        program.run.Finish();
    }

  private slots:
    void aTrainingRunKeepsOnlyWhatWasPlayedInItsAnswers() {
        {
            Program silent;
            TrainingRun(silent, std::nullopt);
            PracticeHistory& history = silent.run.History();
            QVERIFY(history.Available());
            QCOMPARE(history.TrainingRuns(0, INT64_MAX).size(), std::size_t{1});
            QCOMPARE(history.Sessions(0, INT64_MAX).size(), std::size_t{0});
        }
        Program played;
        const std::vector<double> answers{12.0, -15.0, 0.0, 8.0, -5.0};
        TrainingRun(played, answers);
        PracticeHistory& history = played.run.History();
        const std::vector<StoredSession> sessions = history.Sessions(0, INT64_MAX);
        QCOMPARE(sessions.size(), std::size_t{1});
        QCOMPARE(sessions[0].record.setup.source, PracticeSource::Training);
        QCOMPARE(sessions[0].record.setup.reference.Key(), kKeyD);  // the run's D, not the bar's C
        const std::vector<StoredNote> notes = history.Notes(sessions[0].id);
        QCOMPARE(notes.size(), answers.size());
        for (std::size_t i = 0; i < notes.size(); ++i) {
            qInfo("answer %zu: note %d, %+.2f cents", i, notes[i].event.note,
                  notes[i].event.equalCents);
            QVERIFY2(std::abs(notes[i].event.equalCents - answers[i]) < 1.5,
                     qPrintable(QString::number(notes[i].event.equalCents)));
        }
    }

    void anOlderHistoryIsBroughtForwardWithTheOffsetsThisRunKnows() {
        QTemporaryDir dir;
        const QString scale = dir.filePath("pure.scl");
        QFile file(scale);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("pure\n7\n9/8\n5/4\n4/3\n3/2\n5/3\n15/8\n2/1\n");
        file.close();
        const std::filesystem::path path = dir.filePath("practice.sqlite").toStdString();
        QVERIFY(
            test::WriteFourthVersionHistory(path,
                                            {{1, kKeyD, "custom"},
                                             {2, kKeyD, scale.toStdString()},
                                             {3, kKeyD, dir.filePath("gone.scl").toStdString()}},
                                            1'800'000'000'000));
        // The custom table is kept while equal temperament is chosen.
        test::TestContext context(UiLanguage::English, [](ProfileStore& store) {
            store.WriteString(profile_keys::kSetting, profile_keys::kProfileCustom,
                              "0,0,0,0,7.5,0,0,0,0,0,0,0");
        });
        VirtualAudioDevices devices;
        AudioEngine engine(devices, context.messages, PostToUiLoop, context.Setup());
        PracticeRun run(test::PracticeAudioOf(engine), *context, path);
        QVERIFY(run.History().Available());
        const std::vector<StoredSession> sessions = run.History().Sessions(0, INT64_MAX);
        QCOMPARE(sessions.size(), std::size_t{3});
        // F#4 played 12 cents below its reference under each, from equal temperament now.
        const double fromEqual[] = {-12.0 + 7.5, -12.0 + RatioCents(5.0 / 4.0) - 400.0, -12.0};
        for (std::size_t i = 0; i < sessions.size(); ++i) {
            const std::vector<StoredNote> notes = run.History().Notes(sessions[i].id);
            QCOMPARE(notes.size(), std::size_t{2});
            QVERIFY2(std::abs(notes[0].event.equalCents - fromEqual[i]) < 1e-6,
                     qPrintable(QString::number(notes[0].event.equalCents)));
        }
        QVERIFY(context.messages.errors.empty());
        QVERIFY(context.messages.warnings.empty());
    }

    void theProgramsOwnTonesAreNotThePlayers() {
        Program program;
        // The open string's reference tone, as the panel's "D4" sounds it, then nothing.
        program.engine.Player().SetContent(PlayerContent::InnerStringTone);
        program.engine.Player().StartPlayer();
        program.room.Hear(2.0);
        program.engine.Player().StopPlayer();
        program.room.Hear(0.5);
        // A note clicked on the graph, held for two seconds.
        program.engine.Tones().SetToneNote(48);
        program.engine.Tones().PlayTone();
        program.room.Hear(2.0);
        program.engine.Tones().StopTone();
        program.room.Hear(0.5);
        QCOMPARE(program.run.History().Sessions(0, INT64_MAX).size(), std::size_t{0});
        // Then the player: F#4 ten cents sharp.
        program.room.Play(45, 10.0);
        program.room.Hear(2.0);
        program.room.Play(std::nullopt);
        program.room.Hear(0.5);
        program.run.Finish();
        const std::vector<StoredSession> sessions = program.run.History().Sessions(0, INT64_MAX);
        QCOMPARE(sessions.size(), std::size_t{1});
        const std::vector<StoredNote> notes = program.run.History().Notes(sessions[0].id);
        QCOMPARE(notes.size(), std::size_t{1});
        QCOMPARE(notes[0].event.note, 45);
        QVERIFY(std::abs(notes[0].event.equalCents - 10.0) < 1.5);
    }
};

}  // namespace tonvara

QTEST_MAIN(tonvara::PracticeRunTest)
#include "practice_run_test.moc"
