// Playing along on the private sound server: the Pieces window opened as the program opens it,
// its first two bars of Ode to Joy chosen to loop, and a take of them played into the server with
// two notes deliberately out of tune (the 3rd 24 cents sharp, the 8th 18 cents flat) while the
// score view follows. The view colours exactly those two notes as off, each by its cents, and
// the practice history keeps the run with the same two notes and their cents. Pictures of the
// window during and after the run are kept in $TONVARA_SCREENSHOTS when set. And in time, every
// click of the metronome is heard where the run places its beat.
#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>
#include <cmath>

#include "app/core/ui_notice_loop.h"
#include "audio/audio_engine.h"
#include "audio/capture_recorder.h"
#include "history/practice_history.h"
#include "metronome/click_sound.h"
#include "music/note_table.h"
#include "platform/pulse_audio_device.h"
#include "score/performed_beats.h"
#include "score/score_file.h"
#include "tests/e2e/sample_in_sink.h"
#include "tests/score/generated_take.h"
#include "tests/support/engine_doors.h"
#include "tests/support/test_context.h"
#include "ui/panel/control_panel.h"
#include "ui/pieces/piece_run.h"
#include "ui/pieces/piece_window.h"
#include "ui/pieces/score_view.h"

using namespace tonvara;

namespace {

const QString kPieces = QStringLiteral(TONVARA_PIECES);
constexpr int kSharpNote = 2, kFlatNote = 7;
constexpr double kSharpCents = 24.0, kFlatCents = -18.0;

// Every block intake hands the recorder, at its place in what intake took in.
class CapturedBlocks final : public CaptureRecorder {
  public:
    explicit CapturedBlocks(const SampleIntake& intake) : intake_(intake) {}
    bool RecordingOn() const override { return true; }
    void AppendCaptureBlock(std::span<const std::int16_t, kBlockSamples> block) override {
        if (samples_.empty()) {
            first_ = intake_.MicrophoneSamples() - kBlockSamples;
        }
        samples_.insert(samples_.end(), block.begin(), block.end());
    }
    // In seconds of intake's positions: where each click after a quiet stretch starts. Its
    // first sample of `loud` or more is matched to the same sample of the metronome's click at
    // the accent the click's peak shows.
    std::vector<double> ClickOnsets(int loud) const {
        std::vector<double> onsets;
        std::size_t quiet = 0;
        bool afterQuiet = false;  // a quiet stretch ended, its sound not yet loud
        for (std::size_t i = 0; i < samples_.size(); ++i) {
            quiet = samples_[i] == 0 ? quiet + 1 : 0;
            afterQuiet = afterQuiet || quiet > 4000;
            if (afterQuiet && std::abs(samples_[i]) >= loud) {
                afterQuiet = false;
                int peak = 0;
                for (std::size_t j = i; j < std::min(samples_.size(), i + kClickSamples); ++j) {
                    peak = std::max(peak, std::abs(int(samples_[j])));
                }
                const double accent = std::min(1.0, peak / 32767.0);
                std::size_t at = 0;
                while (at + 1 < kClickSamples && std::abs(kClickSound[at] * accent) < loud) {
                    ++at;
                }
                onsets.push_back(static_cast<double>(first_ + i - at) / kSampleRate);
            }
        }
        return onsets;
    }

  private:
    const SampleIntake& intake_;
    std::uint64_t first_ = 0;
    std::vector<std::int16_t> samples_;
};

void Keep(const QImage& image, const QString& name) {
    const QString folder = qEnvironmentVariable("TONVARA_SCREENSHOTS");
    if (!folder.isEmpty())
        image.save(folder + "/" + name + ".png");
}

}  // namespace

class PiecesE2eTest : public QObject {
    Q_OBJECT

  private slots:
    void TwoNotesOutOfTuneAreShownAndKept() {
        // The display's classic analysis, as the program starts: the notes come from the
        // precision readings every pass carries.
        test::TestContext context(UiLanguage::English);
        QTemporaryDir data;
        PracticeHistory history(data.filePath("practice.sqlite").toStdString(), {});
        UiNoticeLoop notices;
        PulseAudioDevices devices(context.messages);
        AudioEngine engine(devices, context.messages, notices.Executor(), context.Setup());
        // The control panel starts listening, as in the program.
        ControlPanel panel(test::PanelAudioOf(engine), *context);
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        QVERIFY2(engine.Capture().IsOpen(),
                 context.messages.errors.empty() ? "" : context.messages.errors[0].c_str());
        PieceRun pieces(test::PiecesAudioOf(engine), *context, history);
        context->tools.Open(Tool::Pieces, nullptr);
        PieceWindow* window = pieces.Window();
        QVERIFY(window != nullptr);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        const QString path = kPieces + "/ode-to-joy.jianpu";
        QVERIFY(window->OpenScore(path));
        window->CountInBox()->setChecked(false);
        // Bars 1 and 2, chosen on the score with the keyboard.
        window->View()->setFocus();
        QTest::keyClick(window->View(), Qt::Key_Home);
        QTest::keyClick(window->View(), Qt::Key_Right, Qt::ShiftModifier);

        const Score score = *ReadScoreFile(path.toStdString()).score;
        const Performance bars = PerformBars(score, 0, 1);
        QCOMPARE(bars.notes.size(), std::size_t(8));
        const NoteTable table;
        const DegreeReference reference(kDefaultFreqOfA4, score.Key());
        test::TakeChanges changes;
        changes.detuneCents.assign(bars.notes.size(), 0.0);
        changes.detuneCents[kSharpNote] = kSharpCents;
        changes.detuneCents[kFlatNote] = kFlatCents;
        const test::SampleInSink take(test::GeneratedTake(bars, reference, changes).samples);

        window->Start();
        QVERIFY(window->Running());
        QVERIFY(take.Play());
        QTRY_VERIFY_WITH_TIMEOUT(
            window->Run() != nullptr && window->Run()->Follower().Position() >= 4,
            take.Seconds() * 1000 + 5000);
        Keep(window->grab().toImage(), "pieces_e2e_during");
        // The loop's pass ends with its last note and goes round again; Stop ends it.
        QTRY_VERIFY_WITH_TIMEOUT(!history.PieceRuns(path.toStdString(), 0, INT64_MAX).empty(),
                                 take.Seconds() * 1000 + 5000);
        window->Stop();
        Keep(window->grab().toImage(), "pieces_e2e_after");

        // The view: bar 1's 3rd note and bar 2's 4th off, by their cents; every other note in tune.
        const ScoreMarks& marks = window->View()->Marks();
        int off = 0;
        for (int bar = 0; bar < 2; ++bar) {
            for (int n = 0; n < 4; ++n) {
                const NoteMark& mark = marks.notes.at(bar).at(n);
                QCOMPARE(mark.state, NoteMark::State::Played);
                const double expected = changes.detuneCents[bar * 4 + n];
                QVERIFY2(
                    std::abs(mark.cents - expected) < 1.5,
                    qPrintable(QString("note %1: %2 cents").arg(bar * 4 + n + 1).arg(mark.cents)));
                off += std::abs(mark.cents) > kScoreCentsTolerance;
            }
        }
        QCOMPARE(off, 2);
        // The history: the same run, note by note.
        const std::vector<StoredPieceRun> runs =
            history.PieceRuns(path.toStdString(), 0, INT64_MAX);
        QCOMPARE(runs.size(), std::size_t(1));
        const PieceRunRecord& run = runs[0].record;
        QCOMPARE(run.firstBar, 1);
        QCOMPARE(run.lastBar, 2);
        QCOMPARE(run.notes.size(), std::size_t(8));
        for (std::size_t k = 0; k < run.notes.size(); ++k) {
            const char* verdict = k == kSharpNote ? "sharp" : k == kFlatNote ? "flat" : "ok";
            QCOMPARE(run.notes[k].verdict, std::string(verdict));
            QVERIFY(run.notes[k].cents);
            QVERIFY(std::abs(*run.notes[k].cents - changes.detuneCents[k]) < 1.5);
        }
    }

    void InTimeEachBeatIsWhereItsClickIsHeard() {
        // The microphone is the sink's monitor: it hears each click at the capture position where
        // a note played with that click arrives. So where the run places its beats, the clicks
        // must be heard, the sound's round trip through the server taken out: a note's lead or
        // lag is measured from when it was played.
        test::TestContext context(UiLanguage::English);
        QTemporaryDir data;
        PracticeHistory history(data.filePath("practice.sqlite").toStdString(), {});
        UiNoticeLoop notices;
        PulseAudioDevices devices(context.messages);
        AudioEngine engine(devices, context.messages, notices.Executor(), context.Setup());
        ControlPanel panel(test::PanelAudioOf(engine), *context);
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        QVERIFY(engine.Capture().IsOpen());
        CapturedBlocks captured(engine.Intake());
        engine.Intake().SetRecorder(&captured);
        PieceRun pieces(test::PiecesAudioOf(engine), *context, history);
        context->tools.Open(Tool::Pieces, nullptr);
        PieceWindow* window = pieces.Window();
        QVERIFY(window != nullptr);
        const QString path = kPieces + "/scale-D-15.jianpu";
        QVERIFY(window->OpenScore(path));
        window->InTimeButton()->setChecked(true);
        window->CountInBox()->setChecked(true);
        window->MetronomeBox()->setChecked(true);
        window->TempoBox()->setValue(150);
        // Where the run would begin, taken as the analysis has it at the start: the newest pass.
        std::uint64_t lastPass = 0;
        const PassSubscription passes = engine.Analyzer().Passes().Subscribe(
            [&](const AnalysisPass& pass) { lastPass = pass.firstSample + kBlockSamples; });
        QTest::qWait(500);
        const double capturedAtStart = engine.CapturePositionNow() / double(kSampleRate);
        const double passAtStart = lastPass / double(kSampleRate);
        window->Start();
        const Score score = *ReadScoreFile(path.toStdString()).score;
        const std::vector<PerformedBeat> beats =
            PerformedBeats(score, window->Run()->Performed(), true, true);
        const double countIn = CountInSeconds(beats);
        QTest::qWait(static_cast<int>((countIn + 1.5) * 1000));
        const double firstOnset = window->Run()->FirstOnset();
        window->Stop();
        engine.Intake().SetRecorder(nullptr);

        const std::vector<double> heard = captured.ClickOnsets(1000);
        QVERIFY2(heard.size() >= 6, qPrintable(QString::number(heard.size())));
        // Each click heard against the beat the run placed it at; and against the two starts the
        // capture's position and the analysis's newest pass would have given without the clock.
        double worst = 0.0, uncompensated = 0.0, byPasses = 0.0;
        int compared = 0;
        for (const PerformedBeat& beat : beats) {
            const double placed = firstOnset + beat.seconds;
            const auto nearest = std::min_element(
                heard.begin(), heard.end(),
                [&](double a, double b) { return std::abs(a - placed) < std::abs(b - placed); });
            if (nearest == heard.end() || std::abs(*nearest - placed) > 0.3) {
                continue;
            }
            worst = std::max(worst, std::abs(*nearest - placed));
            uncompensated = *nearest - (capturedAtStart + countIn + beat.seconds);
            byPasses = *nearest - (passAtStart + countIn + beat.seconds);
            ++compared;
        }
        qInfo(
            "%d clicks heard within %.1f ms of their beats; placed from the capture's position at "
            "the start they would be %.1f ms late, from the newest pass %.1f ms",
            compared, worst * 1000, uncompensated * 1000, byPasses * 1000);
        QVERIFY2(compared >= 6, qPrintable(QString::number(compared)));
        QVERIFY2(worst < 0.010, qPrintable(QString::number(worst * 1000)));
    }
};

QTEST_MAIN(PiecesE2eTest)
#include "pieces_e2e_test.moc"
