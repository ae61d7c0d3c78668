// The Pieces window on virtual devices and a history of its own: the bundled pieces listed, a
// faulty score said with its place, a run of Jasmine Flower played with two notes out of tune,
// one missed and one extra, shown on the score view and kept in the history; bars chosen to
// loop going round; the score drawn sharp at twice the density; and pictures of the window
// during and after a run in the three languages (kept in $TONVARA_SCREENSHOTS when set).
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>
#include <fstream>

#include "analysis/block_analysis.h"
#include "audio/audio_engine.h"
#include "history/practice_history.h"
#include "metronome/click_sound.h"
#include "music/intonation_profile.h"
#include "music/note_table.h"
#include "platform/notice_queue.h"
#include "platform/virtual_audio_device.h"
#include "score/score_file.h"
#include "tests/support/engine_doors.h"
#include "tests/support/test_context.h"
#include "ui/pieces/piece_window.h"
#include "ui/pieces/score_layout.h"
#include "ui/pieces/score_view.h"

using namespace tonvara;

namespace {

// The folder comes from the build as a macro. Tests append "/name" to it themselves, and both the
// fixture's window and NextWindow list their pieces from it.
const QString kPieces = QStringLiteral(TONVARA_PIECES);
// The fixture's window takes this fixed time for its clock, so history queries from 0 to kNowMs +
// 1 take in the runs it stores, whatever the real date.
constexpr std::int64_t kNowMs = 1'800'000'000'000;

// With the variable unset or empty nothing is written, so a plain test run leaves no files behind.
// A picture that cannot be saved does not fail the test.
void Save(const QImage& image, const QString& name) {
    const QString folder = qEnvironmentVariable("TONVARA_SCREENSHOTS");
    if (!folder.isEmpty()) {
        image.save(folder + "/" + name + ".png");
    }
}

// Everything one window needs, on virtual devices and in a temporary folder of its own. The
// members are built in the order they are declared and destroyed in reverse, so the window, which
// holds references to the engine, the settings and the history, must stay declared after them.
class Fixture {
  public:
    // The hooks replace what a test cannot drive: the file dialog answers with the path given to
    // Choose, and the clock stands at kNowMs. The dialog hook reads chosen_, which is built after
    // window_, so it may be called only once the fixture is complete.
    explicit Fixture(UiLanguage language = UiLanguage::English)
        : context_(language),
          history_(dir_.filePath("practice.sqlite").toStdString(), {}),
          engine_(devices_, context_.messages, notices_.Executor(), context_.Setup()),
          window_(test::PiecesAudioOf(engine_), *context_, history_, kPieces, nullptr,
                  {.openFile = [this](QWidget*, const QString&) { return chosen_; },
                   .nowMs = [] { return kNowMs; }}) {}

    PieceWindow& Window() { return window_; }
    // Another Pieces window on the same settings, as the program's next start makes one.
    std::unique_ptr<PieceWindow> NextWindow() {
        // The new window shares the engine, settings and history with the first, so it must be
        // destroyed before the fixture. It has default hooks, neither the fixed clock nor the
        // chosen path.
        return std::make_unique<PieceWindow>(test::PiecesAudioOf(engine_), *context_, history_,
                                             kPieces, nullptr, PieceWindowHooks{});
    }
    PlayerSetup& Setup() { return context_.Setup(); }
    MetronomeEngine& Metronome() { return engine_.Metronome(); }
    VirtualAudioDevices& Devices() { return devices_; }
    // The device notices waiting, as the UI loop would run them.
    void RunNotices() { notices_.RunPending(); }
    PracticeHistory& History() { return history_; }
    QString Temp(const QString& name) const { return dir_.filePath(name); }
    void Choose(const QString& path) { chosen_ = path; }

    // The piece's notes as a player plays them, each `cents(k)` off its reference.
    template <typename Cents>
    std::vector<HeardNote> Played(Cents cents) {
        // There must be a run to take the notes from, so Start comes before Played. The onsets
        // count from the piece's first note; a test with a count-in adds its length itself.
        const PlayAlong& run = *window_.Run();
        const DegreeReference reference(kDefaultFreqOfA4, run.Played().Key());
        std::vector<HeardNote> played;
        for (std::size_t k = 0; k < run.Performed().notes.size(); ++k) {
            const PerformedNote& note = run.Performed().notes[k];
            // Each note sounds for nine tenths of its length, which leaves a gap before the next:
            // a note of 0.75 s ends 0.675 s after its onset.
            played.push_back(
                {note.onset, note.onset + 0.9 * note.seconds,
                 ShiftByCents(reference.NoteReferenceHz(note.note), cents(static_cast<int>(k)))});
        }
        return played;
    }

  private:
    QTemporaryDir dir_;
    test::TestContext context_;
    PracticeHistory history_;
    VirtualAudioDevices devices_;
    NoticeQueue notices_;
    AudioEngine engine_;
    PieceWindow window_;
    QString chosen_;
};

// Gives the first entry with exactly this title, or -1 when there is none; setCurrentIndex(-1)
// would leave the box with no piece chosen.
int IndexOfTitle(QComboBox* box, const QString& title) {
    for (int i = 0; i < box->count(); ++i) {
        if (box->itemText(i) == title) {
            return i;
        }
    }
    return -1;
}

// Two notes out of tune by these cents, the rest within two cents.
double TwoOff(int k) {
    // Counted from 0, note 3 is 23 cents sharp and note 9 is 17 flat. The others go round -1, 0
    // and 1, so a cents value stored under the wrong note tends to show.
    return k == 3 ? 23.0 : k == 9 ? -17.0 : (k % 3) - 1.0;
}

}  // namespace

// The slots share no state: each one that needs a Pieces window builds its own Fixture, so they
// can run alone or in any order.
class PieceWindowTest : public QObject {
    Q_OBJECT
  private slots:
    void listsTheBundledPiecesAndSaysAFaultWithItsPlace() {
        Fixture fixture;
        PieceWindow& window = fixture.Window();
        QVERIFY(window.PieceBox()->count() >= 27);
        QVERIFY(IndexOfTitle(window.PieceBox(), "Jasmine Flower (茉莉花)") >= 0);
        QVERIFY(window.Shown() != nullptr);
        // The 9 stands at column 9 of the second line: bar line, digits and spaces take one column
        // each, which puts 1, 2, 3 and 9 at columns 3, 5, 7 and 9.
        std::ofstream(fixture.Temp("faulty.jianpu").toStdString()) << "1=D\n| 1 2 3 9 |\n";
        fixture.Choose(fixture.Temp("faulty.jianpu"));
        const Score* before = window.Shown();
        // The button is found by position, so this relies on the open button being the first push
        // button among the window's children. The click takes its path from the openFile hook.
        QTest::mouseClick(window.findChildren<QPushButton*>().at(0), Qt::LeftButton);
        // The same pointer as before shows that a score that cannot be read leaves the shown one
        // in place.
        QCOMPARE(window.Shown(), before);
        QVERIFY2(window.Status()->text().contains("faulty.jianpu cannot be read: line 2, "
                                                  "column 9: \"9\" is no degree"),
                 qPrintable(window.Status()->text()));
        // This path exists but reading it would never come to an end, so it has to be refused for
        // its kind.
        QVERIFY(!window.OpenScore("/dev/zero"));
        QVERIFY(window.Status()->text().contains("Not a regular file"));
    }

    void theScoreLastOpenedComesBack() {
        Fixture fixture;
        const QString jasmine = kPieces + "/jasmine-flower.jianpu";
        QVERIFY(fixture.Window().OpenScore(jasmine));
        // A failed opening comes last on purpose: it must not take the place of the score
        // remembered for the next start.
        QVERIFY(!fixture.Window().OpenScore(fixture.Temp("gone.jianpu")));
        const std::unique_ptr<PieceWindow> next = fixture.NextWindow();
        QCOMPARE(next->PieceBox()->currentData().toString(), jasmine);
        QCOMPARE(QString::fromStdString(next->Shown()->title), QString("Jasmine Flower (茉莉花)"));
    }

    void aRunIsShownNoteByNoteAndKept() {
        Fixture fixture;
        PieceWindow& window = fixture.Window();
        window.PieceBox()->setCurrentIndex(
            IndexOfTitle(window.PieceBox(), "Jasmine Flower (茉莉花)"));
        // The data of each entry is the score's path, and the history keeps runs under that same
        // path, which is how the run is found again below.
        QVERIFY(window.OpenScore(window.PieceBox()->currentData().toString()));
        // Without a count-in the piece starts at 0, so the onsets from Played can be used as they
        // are.
        window.CountInBox()->setChecked(false);
        window.TempoBox()->setValue(80);
        QTest::mouseClick(window.StartButton(), Qt::LeftButton);
        QVERIFY(window.Running());
        QCOMPARE(fixture.Setup().Key(), kKeyD);  // "1 =" is the piece's, D
        std::vector<HeardNote> played = fixture.Played(TwoOff);
        // From here on the entry at k, for k of 5 and up, is note k + 1 of the piece.
        played.erase(played.begin() + 5);  // one missed
        // After the removal entry 11 is the piece's note 12. The extra note starts where that one
        // ends and lasts 0.2 s, and the list is again as long as the piece.
        played.insert(played.begin() + 12, {played[11].end, played[11].end + 0.2, 300.0});  // extra
        for (std::size_t k = 0; k < played.size() / 2; ++k) {
            window.Hear(played[k]);
        }
        // Halfway: the note the player is at is marked, the two played off are coloured so.
        const ScoreMarks during = window.View()->Marks();
        QVERIFY(during.currentBar >= 0);
        // Marks are kept by bar and then by note, both from 0. Bar 1 has three notes, so note 3 of
        // the whole piece is notes[1][0] and the missed note 5 is notes[1][2].
        QCOMPARE(during.notes[1][0].state, NoteMark::State::Played);  // note 3: 6 of bar 2
        QCOMPARE(std::round(during.notes[1][0].cents), 23.0);
        QCOMPARE(during.notes[1][2].state, NoteMark::State::Missed);  // note 5: 1' of bar 2
        for (std::size_t k = played.size() / 2; k < played.size(); ++k) {
            window.Hear(played[k]);
        }
        // Nothing calls Stop here: the run ends by itself once the last note is heard.
        QVERIFY(!window.Running());
        QVERIFY2(window.Status()->text().contains("1 missed, 1 extra"),
                 qPrintable(window.Status()->text()));
        // The extra note is marked after the note it followed, the second of bar 5.
        const ScoreMarks after = window.View()->Marks();
        // Counting over the whole score shows that the extra note is marked once and not also in
        // another bar.
        int extras = 0;
        for (const auto& bar : after.notes) {
            for (const NoteMark& mark : bar) {
                extras += mark.extrasAfter;
            }
        }
        QCOMPARE(extras, 1);
        QCOMPARE(after.notes[4][1].extrasAfter, 1);

        const auto runs = fixture.History().PieceRuns(
            window.PieceBox()->currentData().toString().toStdString(), 0, kNowMs + 1);
        QCOMPARE(runs.size(), std::size_t(1));
        const PieceRunRecord& run = runs[0].record;
        QCOMPARE(run.tempoPercent, 80);
        QCOMPARE(run.mode, std::string("free"));
        QCOMPARE(run.extraNotes, 1);
        int off = 0;
        // A missed note keeps its place in the record, so the index still agrees with TwoOff after
        // the gap at 5.
        for (std::size_t k = 0; k < run.notes.size(); ++k) {
            const PieceNoteResult& note = run.notes[k];
            if (k == 5) {
                QCOMPARE(note.verdict, std::string("missed"));
                continue;
            }
            QVERIFY(note.cents);
            QVERIFY(std::abs(*note.cents - TwoOff(static_cast<int>(k))) < 1e-6);
            // Deviations of up to 1 cent must count as in tune and those of 17 and 23 as off, so
            // the total of 2 holds only while the tolerance lies between 1 and 17.
            off += std::abs(*note.cents) > kScoreCentsTolerance;
        }
        QCOMPARE(off, 2);
        QCOMPARE(run.notes[3].verdict, std::string("sharp"));
        QCOMPARE(run.notes[9].verdict, std::string("flat"));
    }

    void inTimeEachOnsetIsMeasuredAgainstItsBeatAfterTheCountIn() {
        Fixture fixture;
        PieceWindow& window = fixture.Window();
        // Mode, count-in, metronome and tempo are all set before Start, so that the run is made
        // with them.
        window.InTimeButton()->setChecked(true);
        window.CountInBox()->setChecked(true);
        window.MetronomeBox()->setChecked(true);
        window.TempoBox()->setValue(50);
        window.Start();
        const PlayAlong& run = *window.Run();
        // The count-in is a bar of the piece's time at half its tempo.
        const Bar& first = run.Played().bars[0];
        // Ticks over ticks per quarter give the quarters in a bar, and 60 over the halved tempo
        // the seconds of each. A bar of four quarters at 120, halved to 60, lasts 4 * 60 / 60 = 4
        // s.
        const double bar =
            first.time.BarTicks() * 60.0 / (first.quarterBpm * 0.5) / kTicksPerQuarter;
        QCOMPARE(run.FirstOnset(), bar);
        // At half the tempo every note comes twice as late.
        QCOMPARE(run.Performed().notes[1].onset, 2 * Perform(run.Played()).notes[1].onset);
        std::vector<HeardNote> played = fixture.Played([](int) { return 0.0; });
        for (HeardNote& note : played) {
            // Played counts from the piece's first note, so the count-in's bar is added to both
            // ends; the note keeps its length and only its start is late.
            note.onset += bar + 0.04;  // every note 40 ms late
            note.end += bar + 0.04;
        }
        // The count-in's clicks through loudspeakers, heard as notes, are none of the piece's.
        const double beat = run.Performed().notes[0].beatSeconds;
        // The clicks are heard before the notes, as in time they would be. The status must then
        // say 0 extra, which it could not if they were counted.
        for (int click = 0; click < 3; ++click) {
            window.Hear({click * beat, click * beat + 0.05, 700.0});
        }
        for (const HeardNote& note : played) {
            window.Hear(note);
        }
        QVERIFY(!window.Running());
        QVERIFY2(window.Status()->text().contains("0 missed, 0 extra"),
                 qPrintable(window.Status()->text()));
        window.resize(960, 620);
        Save(window.grab().toImage(), "pieces_in_time_after");
        const std::string path = window.PieceBox()->currentData().toString().toStdString();
        const auto runs = fixture.History().PieceRuns(path, 0, kNowMs + 1);
        QCOMPARE(runs.size(), std::size_t(1));
        QCOMPARE(runs[0].record.mode, std::string("in time"));
        QCOMPARE(runs[0].record.tempoPercent, 50);
        // The lag is kept in seconds and is not scaled by the tempo: 40 ms late at 50 % is still
        // 0.04.
        for (const PieceNoteResult& note : runs[0].record.notes) {
            QVERIFY(note.lagSeconds);
            QVERIFY(std::abs(*note.lagSeconds - 0.04) < 1e-6);
        }
        // The run's own end also stops the metronome it started.
        QVERIFY(!fixture.Metronome().IsPlaying());
    }

    void theGuideToneSoundsWhereTheIntonationPutsTheNote() {
        // Under just intonation the 3 of 1=D, F#4, lies 13.69 cents below equal temperament; the
        // tone the player tunes to is read there by the tuner's own analysis.
        Fixture fixture;
        // The profile is set before the run starts, so the guide tone is made with it from its
        // first sample.
        fixture.Setup().SetProfile(IntonationProfile::Just());
        std::ofstream(fixture.Temp("third.jianpu").toStdString()) << "1=D 4/4\n| 3 - - - |\n";
        PieceWindow& window = fixture.Window();
        QVERIFY(window.OpenScore(fixture.Temp("third.jianpu")));
        window.CountInBox()->setChecked(false);
        window.GuideToneBox()->setChecked(true);
        window.Start();
        // The tone's output may not be there yet when Start returns, so the test waits, with the
        // event loop running, until buffers are queued.
        QTRY_VERIFY(fixture.Devices().LastOutput() != nullptr &&
                    fixture.Devices().LastOutput()->QueuedBuffers() > 0);
        VirtualAudioOutput& tone = *fixture.Devices().LastOutput();
        // Play counts in bytes, hence the sample size: two analysis blocks' worth of tone.
        tone.Play(2 * kBlockSamples * sizeof(std::int16_t));
        const std::vector<PitchReading> readings =
            AnalyseBlocks(tone.PlayedSamples(), {.mode = AnalysisMode::Precision});
        QVERIFY(!readings.empty());
        // F#4 lies three semitones below A4, whose index is 48.
        QCOMPARE(readings.back().noteIndex, 48 - 3);  // F#4
        // A tone left at equal temperament would read about 0 and miss by 13.69 cents, far more
        // than the 0.3 allowed.
        QVERIFY2(std::abs(readings.back().deviationCents - -13.69) < 0.3,
                 qPrintable(QString::number(readings.back().deviationCents)));
        window.Stop();
    }

    void theMetronomeClicksTheScoresTempoChangesAndInTimeJudgesByThem() {
        // Two bars at ♩=60, two at ♩=120, played at 80 %: 48 and 96 quarters a minute.
        Fixture fixture;
        std::ofstream(fixture.Temp("changes.jianpu").toStdString())
            << "1=D 2/4 ♩=60\n| 1 2 | 3 4 |\n♩=120\n| 5 6 | 1' - ||\n";
        PieceWindow& window = fixture.Window();
        QVERIFY(window.OpenScore(fixture.Temp("changes.jianpu")));
        window.InTimeButton()->setChecked(true);
        window.CountInBox()->setChecked(true);
        window.MetronomeBox()->setChecked(true);
        window.TempoBox()->setValue(80);
        window.Start();
        // That is 1.25 s and 0.625 s a beat.
        const double slow = 60.0 / 48, fast = 60.0 / 96;
        std::vector<double> beats;  // from the count-in's first
        // Two beats of count-in and the four of bars 1 and 2, from 0 to 6.25 s.
        for (int i = 0; i < 6; ++i) {
            beats.push_back(i * slow);
        }
        // The fast beats start at 6 * 1.25 = 7.5 s and end with the one at 9.375 s.
        for (int i = 0; i < 4; ++i) {
            beats.push_back(6 * slow + i * fast);
        }
        VirtualAudioOutput& clicks = *fixture.Devices().LastOutput();
        // One second past the last beat reaches 10.375 s, so a click too many, a fast beat later
        // at 10.0 s, would still be caught.
        const auto end = static_cast<std::size_t>((beats.back() + 1.0) * kSampleRate);
        // The waiting notices are run after each buffer, as in the program, so that the engine can
        // answer it. A buffer that cannot be completed fails the test instead of looping forever.
        while (clicks.PlayedSamples().size() < end) {
            QVERIFY(clicks.CompleteNext());
            fixture.RunNotices();
        }
        const std::vector<std::int16_t> played = clicks.PlayedSamples();
        // Every click where its beat falls, the bar's first at full strength, and no other.
        int heard = 0;
        // A click begins at a sample that is not 0 after 2000 that are, so zero crossings inside a
        // click are not counted again. Near the start i - 2000 wraps and turns negative as
        // ptrdiff_t, and max then begins the stretch at 0; for i = 0 it is empty and counts as
        // silent.
        for (std::size_t i = 0; i < played.size(); ++i) {
            heard += played[i] != 0 &&
                     std::all_of(played.begin() + std::max<std::ptrdiff_t>(0, i - 2000),
                                 played.begin() + i, [](std::int16_t v) { return v == 0; });
        }
        QCOMPARE(heard, static_cast<int>(beats.size()));
        for (std::size_t k = 0; k < beats.size(); ++k) {
            const auto at = static_cast<std::size_t>(std::llround(beats[k] * kSampleRate));
            // With two beats in each bar, and the count-in a whole bar too, the even beats are the
            // first of their bars; the others sound at a tenth of the strength.
            const double accent = k % 2 == 0 ? 1.0 : 0.1;
            if (at > 0) {  // the count-in's first click starts the output
                // Silence right up to the beat shows that the click does not come early.
                QCOMPARE(played[at - 1], std::int16_t(0));
            }
            // One sample inside the click is compared exactly, which checks its place and its
            // strength together.
            QCOMPARE(played[at + 300], static_cast<std::int16_t>(kClickSound[300] * accent));
        }
        // Each note 30 ms after its beat, at the changed tempo too, is judged so.
        const double first = window.Run()->FirstOnset();
        QCOMPARE(first, 2 * slow);
        // Seven onsets for eight beats, since the last note is held for two: 0, 1.25, 2.5, 3.75,
        // 5, 5.625 and 6.25 s.
        const double onsets[] = {
            0, slow, 2 * slow, 3 * slow, 4 * slow, 4 * slow + fast, 4 * slow + 2 * fast};
        const DegreeReference reference(kDefaultFreqOfA4, kKeyD);
        const int notes[] = {1, 2, 3, 4, 5, 6, 1};
        // The seventh note is the 1 an octave up, hence octave 5. Its neighbour before it is heard
        // at 2.5 + 5.625 + 0.03 = 8.155 s, and 0.3 s of sound is shorter than a fast beat, so no
        // two notes overlap.
        for (int k = 0; k < 7; ++k) {
            const double at = first + onsets[k] + 0.03;
            window.Hear({at, at + 0.3, reference.ReferenceHz(notes[k], k == 6 ? 5 : 4)});
        }
        const auto runs = fixture.History().PieceRuns(fixture.Temp("changes.jianpu").toStdString(),
                                                      0, kNowMs + 1);
        QCOMPARE(runs.size(), std::size_t(1));
        for (const PieceNoteResult& note : runs[0].record.notes) {
            // The lag is optional, so it is checked before it is read; a note without one fails
            // here.
            QVERIFY(note.lagSeconds);
            QVERIFY2(std::abs(*note.lagSeconds - 0.03) < 1e-6,
                     qPrintable(QString::number(*note.lagSeconds)));
        }
        QVERIFY(!fixture.Metronome().IsPlaying());
    }

    void chosenBarsGoRoundAgain() {
        Fixture fixture;
        PieceWindow& window = fixture.Window();
        window.CountInBox()->setChecked(false);
        window.View()->setFocus();
        // Bars 2 and 3 of the first piece, by the keyboard.
        QTest::keyClick(window.View(), Qt::Key_Right);
        QTest::keyClick(window.View(), Qt::Key_Right);
        QTest::keyClick(window.View(), Qt::Key_Right, Qt::ShiftModifier);
        QCOMPARE(window.View()->Marks().loopFirst, 1);
        QCOMPARE(window.View()->Marks().loopLast, 2);
        window.Start();
        // The run performs only the chosen bars, so these notes are one round of the loop.
        const std::vector<HeardNote> pass = fixture.Played([](int) { return 4.0; });
        // The second round is given the same onsets again, not later ones, and must still be taken
        // as a whole round.
        for (int round = 0; round < 2; ++round) {
            for (const HeardNote& note : pass) {
                window.Hear(note);
            }
        }
        QVERIFY(window.Running());
        // A loop does not end with its last note, so it has to be stopped.
        window.Stop();
        QVERIFY(!window.Running());
        const std::string path = window.PieceBox()->currentData().toString().toStdString();
        const auto runs = fixture.History().PieceRuns(path, 0, kNowMs + 1);
        // Each round is kept as a run of its own, and stopping at the start of a third adds no
        // empty one.
        QCOMPARE(runs.size(), std::size_t(2));
        QCOMPARE(runs[0].record.firstBar, 2);
        QCOMPARE(runs[0].record.lastBar, 3);
        QCOMPARE(runs[1].record.notes.size(), pass.size());
    }

    void aTripletIsDrawnWithItsNumberOverItsNotes() {
        // The MuseScore file's bar 2 opens with three eighths of a triplet.
        const ScoreReadResult read =
            ReadScoreFile(std::string(TONVARA_SCORE_FIXTURES) + "/features.musicxml");
        QVERIFY(read.score);
        // A copy that differs only in the triplet marks. The lengths of the notes stay, so both
        // scores are laid out alike and any pixel that differs belongs to the marks.
        Score plain = *read.score;
        for (Bar& bar : plain.bars) {
            for (ScoreNote& note : bar.notes) {
                note.tuplet = 0;
                note.endsTuplet = false;
            }
        }
        ScoreView view(UiLanguage::English, nullptr);
        view.SetScore(&*read.score);
        const QImage drawn = view.Render(800, 2.0);
        view.SetScore(&plain);
        const QImage without = view.Render(800, 2.0);
        Save(drawn, "score_view_triplet");
        // The loop below reads the same pixel from both pictures, so they must be of one size.
        QCOMPARE(drawn.size(), without.size());
        // What the triplet adds stands over its three digits and nowhere else.
        QRect added;
        for (int y = 0; y < drawn.height(); ++y) {
            for (int x = 0; x < drawn.width(); ++x) {
                if (drawn.pixel(x, y) != without.pixel(x, y)) {
                    // At density 2 each unit of the layout covers two pixels, so pixel coordinates
                    // are halved before they are compared with it: pixel 301 falls in unit 150.
                    added |= QRect(x / 2, y / 2, 1, 1);
                }
            }
        }
        // The width must be the one the pictures were drawn at, or the digits would stand
        // elsewhere.
        const ScoreLayout layout = LayOutScore(*read.score, 800, kScoreDigitPixels);
        const QRectF first = layout.bars[2].notes[0].digit;
        const QRectF third = layout.bars[2].notes[2].digit;
        QVERIFY(!added.isEmpty());
        // The marks may reach 3 units beyond the outer digits, and must lie wholly above them but
        // within one digit's height.
        QVERIFY2(added.left() >= first.left() - 3 && added.right() <= third.right() + 3 &&
                     added.bottom() < first.top() && added.top() > first.top() - kScoreDigitPixels,
                 qPrintable(QString("%1,%2 %3x%4")
                                .arg(added.x())
                                .arg(added.y())
                                .arg(added.width())
                                .arg(added.height())));
        // The number alone would be too narrow: the mark has to span at least four fifths of the
        // way across the three notes.
        QVERIFY(added.width() > (third.right() - first.left()) * 0.8);
    }

    void theScoreIsSharpOnADenseScreen() {
        Fixture fixture;
        ScoreView* view = fixture.Window().View();
        const QImage single = view->Render(800, 1.0);
        const QImage dense = view->Render(800, 2.0);
        // An image's size is in device pixels, so a width of 800 becomes 1600 at density 2.
        QCOMPARE(dense.size(), single.size() * 2);
        QCOMPARE(dense.devicePixelRatio(), 2.0);
        Save(dense, "score_view_density_2");
        // A first ending of two bars and a second one, in brackets over their bars.
        const ScoreReadResult endings =
            ReadScoreFile(std::string(TONVARA_SCORE_FIXTURES) + "/endings.musicxml");
        QVERIFY(endings.score);
        view->SetScore(&*endings.score);
        Save(view->Render(500, 2.0), "score_view_endings");
        // endings is destroyed before the fixture, so the view must let go of its score first.
        view->SetScore(nullptr);
    }

    void picturesDuringAndAfterARunInTheThreeLanguages() {
        for (const auto& [language, tag] :
             {std::pair{UiLanguage::English, "en"}, std::pair{UiLanguage::Chinese, "zh"},
              std::pair{UiLanguage::Japanese, "ja"}}) {
            // A fresh fixture for each language gives it new settings and an empty history.
            Fixture fixture(language);
            PieceWindow& window = fixture.Window();
            window.PieceBox()->setCurrentIndex(
                IndexOfTitle(window.PieceBox(), "Jasmine Flower (茉莉花)"));
            QVERIFY(window.OpenScore(window.PieceBox()->currentData().toString()));
            window.CountInBox()->setChecked(false);
            window.resize(960, 620);
            window.show();
            window.Start();
            const std::vector<HeardNote> played = fixture.Played(TwoOff);
            // Twenty notes take the run past both notes out of tune, 3 and 9, so the first picture
            // shows them while the run goes on.
            for (std::size_t k = 0; k < 20; ++k) {
                window.Hear(played[k]);
            }
            // Pending layout and paint events are handled before the picture is taken.
            QCoreApplication::processEvents();
            Save(window.grab().toImage(), QStringLiteral("pieces_during_%1").arg(tag));
            for (std::size_t k = 20; k < played.size(); ++k) {
                window.Hear(played[k]);
            }
            QVERIFY(!window.Running());
            QCoreApplication::processEvents();
            QVERIFY(!window.Status()->text().isEmpty());
            Save(window.grab().toImage(), QStringLiteral("pieces_after_%1").arg(tag));
            window.close();
        }
    }
};

// The macro's main makes the application object, without which no widget can be created.
QTEST_MAIN(PieceWindowTest)
#include "piece_window_test.moc"
