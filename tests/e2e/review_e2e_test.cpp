// The take review of the loop recording, on the private sound server under 1 = D: while the
// program's panes run, the server plays D4 6 cents sharp, the same D4 again after a bow change,
// E4 10 cents sharp and F#4 15 cents flat; the practice counts four notes, and the review of the
// loop recording shows the same four with their cents. Its picture is kept in
// $TONVARA_SCREENSHOTS when set.
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>
#include <vector>

#include "app/core/settings.h"
#include "app/core/ui_notice_loop.h"
#include "audio/audio_engine.h"
#include "music/degree_slot.h"
#include "music/note_table.h"
#include "platform/pulse_audio_device.h"
#include "tests/e2e/sample_in_sink.h"
#include "tests/support/engine_doors.h"
#include "tests/support/test_context.h"
#include "tests/support/test_signals.h"
#include "ui/panel/control_panel.h"
#include "ui/practice/practice_run.h"
#include "ui/review/review_run.h"
#include "ui/review/review_window.h"

using namespace tonvara;

namespace {

constexpr MusicKey kKeyOfD{2};

struct Played {
    int note;
    double cents;
};
constexpr Played kPlayed[] = {{41, 6.0}, {41, 6.0}, {43, 10.0}, {45, -15.0}};

std::vector<std::int16_t> Melody() {
    using test::MelodyNote;
    auto hz = [](const Played& p) {
        return ShiftByCents(EqualTemperedFrequency(440.0, p.note), p.cents);
    };
    return test::PlayMelody(
               {{.hz = hz(kPlayed[0]), .seconds = 1.2},
                {.hz = hz(kPlayed[1]), .seconds = 1.2, .gapSeconds = 0.15, .dipDb = 25},
                {.hz = hz(kPlayed[2]), .seconds = 1.2},
                {.hz = hz(kPlayed[3]), .seconds = 1.4}},
               {1.0, 0.5, 0.33, 0.25, 0.2, 0.16}, 6000.0, 0.3, 0.5)
        .samples;
}

}  // namespace

class ReviewE2eTest : public QObject {
    Q_OBJECT

  private slots:
    void TheLoopRecordingsReviewShowsThePlayedNotes() {
        test::TestContext context(UiLanguage::English, [](ProfileStore& store) {
            WriteAnalysisMode(AnalysisMode::Precision, store);
            WriteMusicKey(kKeyOfD, store);
        });
        QTemporaryDir data;
        UiNoticeLoop notices;
        PulseAudioDevices devices(context.messages);
        AudioEngine engine(devices, context.messages, notices.Executor(), context.Setup());
        PracticeRun practice(test::PracticeAudioOf(engine), *context,
                             std::filesystem::path(data.path().toStdString()) / "practice.sqlite");
        ReviewRun review(test::ReviewAudioOf(engine), *context);
        ControlPanel panel(test::PanelAudioOf(engine), *context);
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        QVERIFY2(engine.Capture().IsOpen(),
                 context.messages.errors.empty() ? "" : context.messages.errors[0].c_str());

        const test::SampleInSink sound(Melody());
        QVERIFY(sound.Play());
        // The practice counts the note played twice twice.
        PracticeRecorder& recorder = practice.Recorder();
        QTRY_VERIFY_WITH_TIMEOUT(
            recorder.Session() != nullptr && recorder.Session()->Notes().size() == 4, 20000);
        const std::vector<NoteEvent>& counted = recorder.Session()->Notes();
        for (std::size_t i = 0; i < counted.size(); ++i)
            QCOMPARE(counted[i].note, kPlayed[i].note);

        context->ReviewTake({}, &panel);
        ReviewWindow* window = review.Window();
        QVERIFY(window != nullptr);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        window->WaitForNotes();
        std::vector<PlayedNote> notes;
        for (const PlayedNote& n : window->Notes()) {
            if (n.kind == NoteKind::Note)
                notes.push_back(n);
        }
        QCOMPARE(notes.size(), std::size(kPlayed));
        for (std::size_t i = 0; i < notes.size(); ++i) {
            QCOMPARE(notes[i].note, kPlayed[i].note);
            QCOMPARE(notes[i].slot, SlotOfNote(MusicKey(kKeyOfD), kPlayed[i].note));
            QVERIFY2(std::abs(notes[i].cents - kPlayed[i].cents) < 1.0,
                     qPrintable(QString("note %1: %2 cents").arg(i).arg(notes[i].cents)));
        }
        // The bow change between the two D4s, and the finger changes after, where they were
        // played, the take's own times apart.
        QVERIFY(std::abs(notes[1].onsetSeconds - notes[0].onsetSeconds - 1.35) < 0.05);
        QVERIFY(std::abs(notes[2].onsetSeconds - notes[1].onsetSeconds - 1.2) < 0.05);
        QVERIFY(std::abs(notes[3].onsetSeconds - notes[2].onsetSeconds - 1.2) < 0.05);
        window->ScrollTo(notes[0].onsetSeconds - 0.5);
        const QString folder = qEnvironmentVariable("TONVARA_SCREENSHOTS");
        if (!folder.isEmpty())
            window->grab().toImage().save(folder + "/review-e2e-loop-recording.png");
        window->close();
    }
};

QTEST_MAIN(ReviewE2eTest)
#include "review_e2e_test.moc"
