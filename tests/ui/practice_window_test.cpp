// The practice window on a history of its own: a session's degrees drawn in their colours, a
// year of history opened, the exports read back, the reset asked for, and pictures of both
// views in the three languages (kept in $TONVARA_SCREENSHOTS when set, to look at).
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <array>
#include <cmath>

#include "analysis/analysis_sizes.h"
#include "history/practice_recorder.h"
#include "music/note_table.h"
#include "tests/support/hostile_files.h"
#include "tests/support/modal_answer.h"
#include "ui/practice/practice_caption.h"
#include "ui/practice/practice_paint.h"
#include "ui/practice/practice_window.h"

#include <QComboBox>

using namespace tonvara;

namespace {

// 86,400,000 ms. The LL keeps products such as 365 * kDayMs, about 31.5 billion, in 64 bits.
constexpr std::int64_t kDayMs = 24LL * 3600 * 1000;

// Counts the pixels near a colour.
int PixelsLike(const QImage& image, QColor colour) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            // A pixel counts when each channel is less than 12 away, so QColor(40, 40, 40) takes
            // channels from 29 to 51. Alpha is not compared. Antialiased edges blended far towards
            // the background drop out, so the tests ask for a minimum of pixels and not for an
            // exact number.
            const QColor c = image.pixelColor(x, y);
            if (std::abs(c.red() - colour.red()) < 12 &&
                std::abs(c.green() - colour.green()) < 12 &&
                std::abs(c.blue() - colour.blue()) < 12)
                ++count;
        }
    return count;
}

// A history, a player's setup and a recorder on a clock that moves only as readings are passed in.
// Pass and PlayScale go through the recorder as live practice does, while KeepYear writes past
// days straight into the history. Tests hand recorder_ and notation_ to the windows they build,
// and read now_ as those windows' clock.
class Fixture {
  public:
    // Without a path the history lies in the fixture's own temporary folder; a path lets a test
    // name a place where no history can be made.
    explicit Fixture(const QString& file = {})
        : history_(
              file.isEmpty() ? dir_.path().toStdString() + "/practice.sqlite" : file.toStdString(),
              {}),
          recorder_(history_, setup_, [this] { return now_; }) {
        // The recorder is already built on setup_ at this point, and what is played afterwards
        // still comes under D: the exported rows of PlayScale carry that key.
        setup_.SetKey(kKeyD);
    }

    // A player's scale under 1 = D: D4 in tune, E4 8 cents sharp, F#4 20 cents sharp, A4 a
    // little flat, each held over eight passes.
    void PlayScale() {
        // D4 comes at both ends, so five notes make four degrees and one of them has two notes
        // behind its mean.
        const std::array<std::pair<int, double>, 5> notes = {
            {{41, 1.0}, {43, 8.0}, {45, 20.0}, {48, -3.0}, {41, -1.0}}};
        // The single silent pass after each note separates it from the next and ends the last one
        // too, so that five notes are in the history without any finishing call.
        for (const auto& [note, cents] : notes) {
            Pass(note, cents, 8);
            Pass(-1, 0.0, 1);
        }
    }
    // Feeds the recorder `passes` readings of one note, or of silence when `note` is negative.
    // Sample position and clock move on with each pass, so eight passes last 8 * 186 = 1488 ms on
    // the fixture's clock.
    void Pass(int note, double cents, int passes) {
        std::array<double, kSpectrumBins> spectrum{};
        for (int i = 0; i < passes; ++i) {
            PitchReading r;
            r.mode = AnalysisMode::Precision;
            r.hasPitch = note >= 0;
            // Odd passes are one cent higher, which gives a held note some spread. Over an even
            // number of passes the mean lies half a cent above `cents`: 8.0 over eight passes
            // becomes 8.5, the figure the bars are checked against.
            r.history.back() =
                note >= 0 ? ShiftByCents(EqualTemperedFrequency(440.0, note), cents + (i % 2)) : 0;
            // The precise reading carries the same sample position as the pass it is handed over
            // with, and lives on the stack for that one call.
            const PrecisionReading precise{sample_, r};
            recorder_.Hear({++number_, sample_, spectrum, r, std::span(&precise, 1)},
                           PracticeSource::Microphone);
            // Advanced after the call, so the first pass is heard at sample 0 and at the fixture's
            // starting time, and the next call of Pass carries on where this one stopped.
            sample_ += kBlockSamples;
            now_ += 186;
        }
    }
    // A session a day for `days` days before today, and a training run every third day.
    void KeepYear(int days) {
        // Runs from the oldest day to yesterday and leaves today empty, so a PlayScale afterwards
        // adds a day of its own: KeepYear(3) gives three days, and four once the scale is played.
        for (int d = days; d >= 1; --d) {
            // Whole days of 24 hours back from eight in the evening: an hour gained or lost to
            // summer time still leaves the session on the intended date.
            const std::int64_t started = now_ - d * kDayMs;
            const std::int64_t id = history_.BeginSession(
                {.startedMs = started, .setup = {.reference = {kDefaultFreqOfA4, kKeyD}}});
            // The size of the errors is level until eight weeks ago and then shrinks: 12.0 cents
            // for 56 days or more, 7.5 at 28 days, about 3.2 yesterday.
            const double improving = 3.0 + 9.0 * std::min(d, 56) / 56.0;
            // Semitones of the major scale above the tonic, seven degrees a day; the export test
            // counts its rows by this.
            for (int step : {0, 2, 4, 5, 7, 9, 11}) {
                DegreeStatistics stats;
                // Two values 2 cents either side of the degree's own error. The sine gives every
                // degree a fixed sign and size, so the degrees differ among themselves but follow
                // the same trend over the days.
                const double cents[] = {improving * std::sin(step + 1.0) + 2.0,
                                        improving * std::sin(step + 1.0) - 2.0};
                stats.AddNote(0, 1.0, cents);
                NoteEvent e;
                e.note = 41 + step;
                // The slot is taken in the session's own key: MusicKey(2) is D, the kKeyD of the
                // setup above, so note 41 is its tonic.
                e.slot = SlotOfNote(MusicKey(2), e.note);
                // Taken from the statistics, so that the single note and the degree's figures
                // agree.
                e.equalCents = stats.MeanCents();
                history_.RecordNote(id, e, stats, started + 60'000);
            }
            // Training falls on days whose distance from today divides by three. KeepYear(3)
            // therefore has one run, on its oldest day, and neither yesterday nor today has any.
            if (d % 3 == 0)
                history_.RecordTrainingRun(
                    {started + 1000, kKeyD, "seven", 3.0 + improving / 2, {}});
        }
    }

    // The order of these members matters. The history's path is made from dir_, and the recorder
    // is built from history_ and setup_ and reads now_, so it stands last. Destruction runs the
    // other way: the recorder goes first and the folder after the history kept in it.
    QTemporaryDir dir_;
    NotationChoice notation_;
    PracticeHistory history_;
    PlayerSetup setup_;
    // A fixed local time, so that the dates in captions, file names and proposed names can be
    // compared as plain text. Tests that expect 2026-12-15 depend on it.
    std::int64_t now_ = QDateTime(QDate(2026, 12, 15), QTime(20, 0)).toMSecsSinceEpoch();
    std::uint64_t number_ = 0;
    std::uint64_t sample_ = 0;
    PracticeRecorder recorder_;
};

// Does nothing unless the variable names a folder, so an ordinary run leaves no pictures behind.
// The folder has to exist, as QImage::save does not create it.
void Keep(const QImage& image, const QString& name) {
    const QString folder = qEnvironmentVariable("TONVARA_SCREENSHOTS");
    if (!folder.isEmpty())
        image.save(folder + "/" + name + ".png");
}

}  // namespace

// Each slot is a test with its own data. Where a test has a Fixture, it is declared before the
// windows that use it, because they work on its recorder and notation and their clock captures it
// by reference; the windows are then destroyed first. Most tests render off screen and show no
// window at all.
class PracticeWindowTest : public QObject {
    Q_OBJECT

  private slots:
    void SessionBarsShowTheDegreesInTheirColours() {
        Fixture f;
        f.PlayScale();
        PracticeWindow window(f.recorder_, UiLanguage::English, f.notation_, nullptr,
                              {.nowMs = [&f] { return f.now_; }});
        // Drawn into an image of a given size and scale, so the window need not be shown and the
        // screen's own density has no part in the result.
        const QImage picture = window.RenderSession({760, 460}, 1.0);
        // In tune (D4, twice), nearly (E4) and out of tune (F#4) all have their bars.
        QVERIFY(PixelsLike(picture, DeviationColour(0.0)) > 400);
        QVERIFY(PixelsLike(picture, DeviationColour(8.0)) > 400);
        QVERIFY(PixelsLike(picture, DeviationColour(20.0)) > 400);
        // The bars' figures, written in the graph's notation as it changes.
        const std::vector<DegreeBar> bars = window.SessionBars();
        QCOMPARE(bars.size(), std::size_t{4});
        // In the order of the scale: D4, E4, F#4, A4. D4's mean joins its two notes, 1.0 + 0.5 and
        // -1.0 + 0.5, to (1.5 - 0.5) / 2 = 0.5; the others are the cents played plus the half cent
        // that Pass adds.
        const int counts[] = {2, 1, 1, 1};
        const double means[] = {0.5, 8.5, 20.5, -2.5};
        for (std::size_t i = 0; i < bars.size(); ++i) {
            QCOMPARE(bars[i].count, counts[i]);
            QVERIFY2(std::abs(bars[i].meanCents - means[i]) < 0.6,
                     qPrintable(QString::number(bars[i].meanCents)));
        }
        // E4 is the second degree under 1 = D. In letters it becomes "d", the second of the scale
        // counted from c: the label follows the degree and not the pitch that sounds.
        QCOMPARE(bars[1].label, QString("2"));
        f.notation_.Set(Notation::Letters);
        QCOMPARE(window.SessionBars()[1].label, QString("d"));
        // The number is semitones above the tonic: 6 lies between the 4 and the 5 and is written
        // as a raised 4, 10 as a lowered 7.
        QCOMPARE(DegreeLabel(6, Notation::Numbered), QString("#4"));
        QCOMPARE(DegreeLabel(10, Notation::Solfege), QString("bsi"));
        // Sharp on a screen of twice the density: the picture is drawn at its full size.
        QCOMPARE(window.RenderSession({760, 460}, 2.0).size(), QSize(1520, 920));
    }

    void BeforeAnyNoteTheSessionSaysWhatToDo() {
        Fixture f;
        PracticeWindow window(f.recorder_, UiLanguage::English, f.notation_, nullptr,
                              {.nowMs = [&f] { return f.now_; }});
        const QImage nothing = window.RenderSession({760, 460}, 1.0);
        Keep(nothing, "practice-session-empty");
        // One pass of silence: the recorder has now heard something, but no note.
        f.Pass(-1, 0.0, 1);
        const QImage play = window.RenderSession({760, 460}, 1.0);
        Keep(play, "practice-session-play");
        // "Play a note" from the start: both analyses keep practice, so there is nothing to
        // choose first.
        QCOMPARE(play, nothing);
        // Two blank pictures would be equal as well; the dark pixels show that the text is there.
        QVERIFY(PixelsLike(nothing, QColor(40, 40, 40)) > 50);
    }

    void AYearOfHistoryOpensAndEveryViewIsDrawnInEachLanguage() {
        Fixture f;
        // The past days go in first and today's scale after them, so the window opens on a full
        // history and a session with bars.
        f.KeepYear(365);
        f.PlayScale();
        const std::pair<UiLanguage, const char*> languages[] = {
            {UiLanguage::English, "en"}, {UiLanguage::Chinese, "zh"}, {UiLanguage::Japanese, "ja"}};
        for (const auto& [language, code] : languages) {
            // Started before the window is built, so the figure covers construction, the first
            // exposure and the history's drawing. It is printed for the reader of the log and not
            // held to a limit.
            QElapsedTimer opening;
            opening.start();
            PracticeWindow window(f.recorder_, language, f.notation_, nullptr,
                                  {.nowMs = [&f] { return f.now_; }});
            window.show();
            // The window counts as open once the system has exposed it; timing show() alone would
            // leave the first painting out.
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            window.ShowHistory(true);
            QCoreApplication::processEvents();
            qInfo("practice window with a year of daily sessions (%s): open and drawn in %lld ms",
                  code, static_cast<long long>(opening.elapsed()));
            const QImage history = window.RenderHistory({760, 460}, 2.0);
            QVERIFY(PixelsLike(history, QColor(40, 40, 40)) > 500);  // the daily mean's line
            Keep(window.RenderSession({760, 460}, 1.0), QString("practice-session-") + code);
            Keep(history, QString("practice-history-") + code);
            f.notation_.Set(Notation::Solfege);
            Keep(window.RenderSession({760, 460}, 1.0),
                 QString("practice-session-solfege-") + code);
            Keep(window.grab().toImage(), QString("practice-window-") + code);
        }
    }

    // A first day of practice is one point: the daily mean is drawn there all the same.
    void APiecesRunsOverTheWeeksAndItsWeakestBarsInEachLanguage() {
        Fixture f;
        // Five weeks of runs of one piece, bar 3 always the worst and getting better, one note
        // of bar 2 missed now and then; and one run of another piece.
        const auto record = [](const char* path, const char* title, std::int64_t startedMs) {
            // Fills in what identifies a run. The path is what ShowPiece finds a piece by, the
            // title is what the box and the caption show.
            PieceRunRecord run;
            run.path = path;
            run.title = title;
            run.startedMs = startedMs;
            return run;
        };
        // A note without cents is a missed one: the verdict and the empty figure are set together,
        // so the two cannot disagree.
        const auto note = [](int bar, std::optional<double> cents) {
            PieceNoteResult result;
            result.bar = bar;
            result.verdict = cents ? "ok" : "missed";
            result.cents = cents;
            return result;
        };
        // Two runs a week on successive days, oldest first: 35 and 34 days ago for week 5, down to
        // 7 and 6 days ago for week 1, ten in all.
        for (int week = 5; week >= 1; --week) {
            for (int run = 0; run < 2; ++run) {
                PieceRunRecord jasmine = record("/pieces/jasmine.jianpu", "Jasmine Flower (茉莉花)",
                                                f.now_ - (7 * week - run) * kDayMs);
                for (int bar = 1; bar <= 6; ++bar) {
                    for (int n = 0; n < 3; ++n) {
                        // The second note of bar 2 is missed in the first run of each week, five
                        // times over the ten runs.
                        const bool missed = bar == 2 && n == 1 && run == 0;
                        // Bar 3 falls from 21 cents in week 5 to 9 in week 1, by 3 a week, with a
                        // mean of (21 + 18 + 15 + 12 + 9) / 5 = 15. The other bars stay at 1, 2
                        // and 3 cents, so bar 3 stands out in every run.
                        const double cents = bar == 3 ? 6.0 + 3.0 * week : 1.0 + n;
                        jasmine.notes.push_back(
                            note(bar, missed ? std::nullopt : std::optional(cents)));
                    }
                }
                f.history_.RecordPieceRun(jasmine);
            }
        }
        // Played three days ago, after the last run of the other piece six days ago. That puts it
        // first in the box, and ShowPiece has to select the second entry and not leave the first
        // one chosen.
        PieceRunRecord scale =
            record("/pieces/scale.jianpu", "Scale, 1=D (15弦)", f.now_ - 3 * kDayMs);
        scale.notes.push_back(note(1, 2.0));
        f.history_.RecordPieceRun(scale);
        for (const auto& [language, tag] :
             {std::pair{UiLanguage::English, "en"}, std::pair{UiLanguage::Chinese, "zh"},
              std::pair{UiLanguage::Japanese, "ja"}}) {
            PracticeWindow window(f.recorder_, language, f.notation_, nullptr,
                                  {.nowMs = [&f] { return f.now_; }});
            window.ShowPiece("/pieces/jasmine.jianpu");
            QCOMPARE(window.PieceBox()->count(), 2);
            QCOMPARE(window.PieceBox()->itemText(0), QString("Scale, 1=D (15弦)"));
            QCOMPARE(window.PieceBox()->currentText(), QString("Jasmine Flower (茉莉花)"));
            // Five weeks of two runs; the one run of the scale is not among them.
            QCOMPARE(window.PieceRuns().size(), std::size_t(10));
            const QImage picture = window.RenderPieces({760, 460}, 1.0);
            // The worst bar's mean (bar 3, 15 cents over the runs) is drawn red-amber.
            QVERIFY(PixelsLike(picture, DeviationColour(15.0)) > 100);
            QVERIFY(window.PictureCaption().startsWith("Jasmine Flower (茉莉花) \u00b7 "));
            Keep(picture, QStringLiteral("practice_pieces_%1").arg(tag));
        }
    }

    void TheDailyMeanOfASingleDayIsDrawn() {
        const std::int64_t today = QDate(2026, 12, 16).toJulianDay();
        DayFigures day{.day = today, .meanByStep = {}, .meanAbsCents = 20.0, .trainingCents = {}};
        // Paints the history straight from given figures, with no window or database between, over
        // a span of 56 days that ends today.
        auto paint = [&](const DayFigures& figures) {
            QImage image(760, 460, QImage::Format_ARGB32_Premultiplied);
            QPainter painter(&image);
            PaintHistory(painter, QRectF(0, 0, 760, 460), {figures}, today - 55, today,
                         Notation::Numbered, UiLanguage::English);
            return image;
        };
        // Painted while the day still has its mean; the same day is then stripped of it for the
        // comparison.
        const QImage drawn = paint(day);
        day.meanAbsCents.reset();
        day.meanByStep[0] = 1.0;  // something else that day, so the view is not empty
        // Both pictures share their other dark marks, such as text, so the test compares them and
        // asks for at least 21 more dark pixels where the mean is present.
        QVERIFY(PixelsLike(drawn, QColor(40, 40, 40)) >
                PixelsLike(paint(day), QColor(40, 40, 40)) + 20);
    }

    // The history tab on show follows the run without a switch of tabs: today's notes, a
    // training run and a reset each show at once.
    void TheHistoryOnShowFollowsWhatIsRecorded() {
        Fixture f;
        f.KeepYear(3);
        PracticeWindow window(f.recorder_, UiLanguage::English, f.notation_, nullptr,
                              {.nowMs = [&f] { return f.now_; }});
        window.ShowHistory(true);
        QCOMPARE(window.HistoryDays().size(), std::size_t{3});
        // Nothing is called on the window between the playing and the next look at its days: the
        // fourth day has to arrive through the recorder.
        f.PlayScale();
        QCOMPARE(window.HistoryDays().size(), std::size_t{4});
        // The reference is used only until something more is recorded; after that the days are
        // asked for again.
        const DayFigures& today = window.HistoryDays().back();
        QVERIFY(today.meanAbsCents.has_value());
        QVERIFY(!today.trainingCents.has_value());
        // Recorded through the recorder and not straight into the history, which is the way the
        // window on show learns of it; the reset below goes the same way.
        f.recorder_.RecordTrainingRun({f.now_, kKeyD, "seven", 4.0, {}});
        QCOMPARE(window.HistoryDays().back().trainingCents.value_or(0.0), 4.0);
        QVERIFY(f.recorder_.ResetHistory());
        QVERIFY(window.HistoryDays().empty());
    }

    void ExportsReadBackAndTheResetAsksFirst() {
        Fixture f;
        f.KeepYear(3);
        f.PlayScale();
        bool answer = false;
        int asked = 0;
        QStringList warnings;
        // The question and the warning are answered by these functions in place of message boxes,
        // so nothing waits for a click. `answer` is captured by reference: setting it to true
        // later changes the reply of the same window.
        PracticeWindow window(f.recorder_, UiLanguage::English, f.notation_, nullptr,
                              {.nowMs = [&f] { return f.now_; },
                               .confirm =
                                   [&](QWidget*, const QString&) {
                                       ++asked;
                                       return answer;
                                   },
                               .warn = [&](QWidget*, const QString& text) { warnings << text; }});
        const QString folder = f.dir_.path();
        QVERIFY(window.ExportDegrees(folder + "/degrees.csv"));
        QVERIFY(window.ExportNotes(folder + "/notes.csv"));
        QVERIFY(window.ExportPicture(folder + "/picture.png"));
        // Dropping empty parts removes the one after the last line break, so the size is the
        // number of rows with the header.
        auto lines = [](const QString& path) {
            QFile file(path);
            file.open(QIODevice::ReadOnly);
            return QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
        };
        const QStringList degrees = lines(folder + "/degrees.csv");
        QCOMPARE(degrees.size(), 1 + 3 * 7 + 4);  // three days of seven degrees, today's four
        QVERIFY(degrees[0].startsWith("session_start,key,profile,a4,source,degree,octave,count"));
        // Today's highest degree comes last: A4 under 1 = D is degree 5 in octave 4, played once.
        QVERIFY(degrees.last().contains(",D,equal,440.0,microphone,5,4,1,"));
        const QStringList notes = lines(folder + "/notes.csv");
        // One row a note here: the header, 21 notes of the three days and today's five, where the
        // degrees' file has four rows for today because D4's two notes share one.
        QCOMPARE(notes.size(), 1 + 3 * 7 + 5);
        // The scale ends on its tonic, so the last row is degree 1, octave 4, note 41.
        QVERIFY(notes.last().contains(",1,4,41,D4,"));
        QVERIFY(!QImage(folder + "/picture.png").isNull());
        QVERIFY(warnings.isEmpty());
        // A folder that does not exist is not created: the export reports failure to its caller
        // and to the player, with the path in the message.
        QVERIFY(!window.ExportDegrees(folder + "/no/such/folder/degrees.csv"));
        QCOMPARE(warnings,
                 QStringList{folder + "/no/such/folder/degrees.csv could not be written."});

        window.ResetHistory();
        QCOMPARE(asked, 1);
        // The answer was no, so everything is still there. The range ends one millisecond after
        // now_, which keeps a session begun at this very moment inside it.
        QVERIFY(!f.history_.Sessions(0, f.now_ + 1).empty());
        answer = true;
        window.ResetHistory();
        QCOMPARE(asked, 2);
        QVERIFY(f.history_.Sessions(0, f.now_ + 1).empty());
    }

    // Exporting the picture to a pipe froze the window until something read the pipe, and a
    // full disk left an empty file where the old picture was; the CSV files alike.
    void AnExportToAPipeOrAFullDiskSaysSoAndKeepsTheOldFile() {
        Fixture f;
        f.PlayScale();
        QStringList warnings;
        PracticeWindow window(f.recorder_, UiLanguage::English, f.notation_, nullptr,
                              {.nowMs = [&f] { return f.now_; },
                               .warn = [&](QWidget*, const QString& text) { warnings << text; }});
        const QString folder = f.dir_.path();
        using Export = bool (PracticeWindow::*)(const QString&);
        // The three exports have the same signature, so one loop puts each through the same two
        // failures. The suffix in the paths does not follow the kind of export; the path is used
        // as given.
        for (const Export exportTo :
             {&PracticeWindow::ExportPicture, &PracticeWindow::ExportDegrees,
              &PracticeWindow::ExportNotes}) {
            warnings.clear();
            {
                // The pipe lives in a scope of its own, because the next export makes one again
                // under the same name.
                const test::UnreadPipe pipe((folder + "/x.png").toStdString(),
                                            std::chrono::seconds(10));
                QVERIFY(pipe.Made());
                QVERIFY(!(window.*exportTo)(folder + "/x.png"));
                QVERIFY2(!pipe.Waited(), "the export waited for a reader of the pipe");
                // Putting a finished file in the pipe's place would also avoid the wait, but would
                // destroy what the player had there.
                QVERIFY(pipe.StillAPipe());
            }
            QCOMPARE(warnings, QStringList{folder + "/x.png could not be written."});

            const QString path = folder + "/kept.png";
            // Whichever export is tried next, the file to be kept is a good picture written just
            // before it, with its bytes read back for the comparison.
            QVERIFY(window.ExportPicture(path));
            QFile before(path);
            QVERIFY(before.open(QIODevice::ReadOnly));
            const QByteArray old = before.readAll();
            before.close();
            {
                // The shortage ends with this scope, before the file is read again and before the
                // next round writes its picture.
                const test::FullDisk full(16);  // less than any export
                QVERIFY(!(window.*exportTo)(path));
            }
            QFile after(path);
            QVERIFY(after.open(QIODevice::ReadOnly));
            QCOMPARE(after.readAll(), old);
            // One warning for the pipe and one for the full disk; the successful picture between
            // them adds none.
            QCOMPARE(warnings.size(), 2);
            // The names begin with a dot, so QDir::Hidden is needed to see them. An export that
            // fails has to take its temporary file away with it.
            QCOMPARE(QDir(folder).entryList({".tonvara-*"}, QDir::Files | QDir::Hidden),
                     QStringList());
        }
    }

    // Sessions under two profiles and two keys: each view reads every figure in the profile
    // chosen for it, exactly, and shows one key (the setup's) or all of them; the CSV and the
    // picture's caption say which.
    void TheHistoryOfTwoProfilesAndTwoKeysIsReadInTheViewsProfile() {
        Fixture f;
        // Writes one session with a single note, the third of `key`, played `equalCents` away from
        // equal temperament. The profile is the one the session was kept under; the figure itself
        // does not depend on it.
        const auto keep = [&f](int daysAgo, MusicKey key, const IntonationProfile& profile,
                               double equalCents) {
            // Apart by a minute a key, so that the export's rows come in this order.
            const std::int64_t started = f.now_ - daysAgo * kDayMs + key.Tonic() * 60'000;
            const std::int64_t id = f.history_.BeginSession(
                {.startedMs = started, .setup = {.reference = {kDefaultFreqOfA4, key, profile}}});
            DegreeStatistics stats;
            const double cents[] = {equalCents, equalCents};
            stats.AddNote(0, 1.0, cents);
            NoteEvent e;
            // For D this is 41 + 0 + 4 = 45, for G 41 + 5 + 4 = 50.
            e.note = 41 + key.Tonic() - kKeyD.Tonic() + 4;  // the 3 of the key, F#4 or B4
            e.slot = SlotOfNote(key, e.note);
            e.seconds = 1.0;
            e.equalCents = equalCents;
            f.history_.RecordNote(id, e, stats, started + 60'000);
        };
        constexpr MusicKey kKeyG{7};
        keep(2, kKeyD, IntonationProfile::Just(), -15.0);  // the same F#, under just ...
        keep(1, kKeyD, IntonationProfile(), -15.0);        // ... and equal intonation
        keep(1, kKeyG, IntonationProfile(), 5.0);          // a B under 1 = G
        PracticeWindow window(f.recorder_, UiLanguage::English, f.notation_, nullptr,
                              {.nowMs = [&f] { return f.now_; }});
        // The key box chooses for the history alone; the session is of one key.
        QVERIFY(!window.KeyBox()->isEnabled());
        QVERIFY(window.ProfileBox()->isEnabled());
        window.ShowHistory(true);
        QVERIFY(window.KeyBox()->isEnabled());
        // The mean of step 4, the major third in semitones, for each day shown, oldest first. The
        // three sessions hold thirds alone, so each day has this figure.
        const auto thirds = [&window] {
            std::vector<double> means;
            for (const DayFigures& day : window.HistoryDays())
                means.push_back(day.meanByStep.at(4));
            return means;
        };
        QCOMPARE(window.ViewKey(), std::optional(kKeyD));
        // Both days of D read -15 in the equal view, although the first was kept under just
        // intonation. The G session is left out while the view shows D.
        QCOMPARE(thirds(), std::vector<double>({-15.0, -15.0}));
        QCOMPARE(window.PictureCaption(), QString("1 = D · Equal · 2026-10-21 to 2026-12-15"));

        // The figures move by the profile's offset from equal temperament. For a third of 5/4 that
        // is about -13.69 cents, so a note at -15 reads as about -1.31.
        const double justThird = IntonationProfile::Just().OffsetCents(4);
        QCOMPARE(window.ProfileBox()->itemText(2), QString("Just"));
        window.ProfileBox()->setFocus();
        // Chosen by keyboard, as a player would: QComboBox sends its activated signal for a choice
        // made by the user, and not for an index set by the program.
        QTest::keyClick(window.ProfileBox(), Qt::Key_Down);  // equal, Pythagorean, just
        QTest::keyClick(window.ProfileBox(), Qt::Key_Down);
        QCOMPARE(window.ViewProfile(), IntonationProfile::Just());
        QCOMPARE(thirds(), std::vector<double>({-15.0 - justThird, -15.0 - justThird}));
        QCOMPARE(window.PictureCaption(), QString("1 = D · Just · 2026-10-21 to 2026-12-15"));

        // Every key: a degree counts by its place in its own key.
        QCOMPARE(window.KeyBox()->count(), 3);  // all, 1 = D, 1 = G
        window.KeyBox()->setFocus();
        QTest::keyClick(window.KeyBox(), Qt::Key_Home);
        QCOMPARE(window.ViewKey(), std::nullopt);
        // The day of two sessions now joins both thirds, (-15 + 5) / 2 = -5 before the offset; the
        // day before it has only the one in D and stays as it was.
        QCOMPARE(thirds(), std::vector<double>({-15.0 - justThird, -5.0 - justThird}));
        QCOMPARE(window.PictureCaption(),
                 QString("1 = D, 1 = G · Just · 2026-10-21 to 2026-12-15"));

        // The exports read in the view's profile, and say so.
        const QString path = f.dir_.path() + "/degrees.csv";
        QVERIFY(window.ExportDegrees(path));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QStringList rows = QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
        // The header and one row for each session, as each has a single degree.
        QCOMPARE(rows.size(), 4);
        const auto field = [&rows](int row, int column) { return rows[row].split(',')[column]; };
        // Two of the three sessions were kept under equal temperament; the column names the
        // profile the figures are read in, not the one they were played under.
        for (int row = 1; row <= 3; ++row)
            QCOMPARE(field(row, 2), QString("just"));
        // Rows run by the start of the session. D and G fall on the same day, but G starts seven
        // minutes after the hour and D two, so G is row 3.
        QCOMPARE(field(1, 9), QString::number(-15.0 - justThird, 'f', 2));
        QCOMPARE(field(3, 9), QString::number(5.0 - justThird, 'f', 2));

        // A change of the setup's intonation or key is followed by the view.
        f.setup_.SetProfile(IntonationProfile::Pythagorean());
        QCOMPARE(window.ViewProfile(), IntonationProfile::Pythagorean());
        // The setup's key takes the place of the "all" chosen above, and a single day remains, the
        // one with the G session. For a Pythagorean third of 81/64, about 7.82 cents above equal,
        // its 5 reads as about -2.82.
        f.setup_.SetKey(kKeyG);
        QCOMPARE(window.ViewKey(), std::optional(kKeyG));
        QCOMPARE(thirds(),
                 std::vector<double>({5.0 - IntonationProfile::Pythagorean().OffsetCents(4)}));
    }

    // An exported picture says what it shows: key, intonation, and its day or days.
    void ThePictureCaptionSaysKeyIntonationAndDays() {
        const QDate first(2026, 10, 21);
        const QDate last(2026, 12, 15);
        // Keys, profiles, first and last day. With both days the same, the caption gives one date
        // and no range.
        const ShownPractice oneDay{{kKeyD}, {IntonationProfile()}, last, last};
        // Two of each are joined by commas, and a Scala profile appears under its file's name
        // without the folders.
        const ShownPractice weeks{
            {kKeyD, MusicKey(7)},
            {IntonationProfile::Just(), IntonationProfile::Scala("/home/p/scales/erhu.scl", {})},
            first,
            last};
        // With no key and no profile the caption is the dates alone, with no separators left over.
        const ShownPractice nothing{{}, {}, first, last};
        const struct {
            const ShownPractice& shown;
            UiLanguage language;
            QString caption;
        } cases[] = {
            {oneDay, UiLanguage::English, "1 = D · Equal · 2026-12-15"},
            {oneDay, UiLanguage::Chinese, "1 = D · 十二平均律 · 2026-12-15"},
            {weeks, UiLanguage::English,
             "1 = D, 1 = G · Just, erhu.scl · 2026-10-21 to 2026-12-15"},
            {weeks, UiLanguage::Chinese,
             "1 = D, 1 = G · 纯律, erhu.scl · 2026-10-21 至 2026-12-15"},
            {weeks, UiLanguage::Japanese,
             "1 = D, 1 = G · 純正律, erhu.scl · 2026-10-21 ～ 2026-12-15"},
            {nothing, UiLanguage::English, "2026-10-21 to 2026-12-15"},
        };
        for (const auto& c : cases)
            QCOMPARE(PracticeCaption(c.shown, c.language), c.caption);
        // The history's names of profiles lead back to the profiles they name.
        for (const std::string record : {"equal", "pythagorean", "just", "custom", "/x/y.scl"})
            QCOMPARE(ProfileRecordName(ProfileOfRecord(record)), record);
        // A key or profile already listed is not added again, and the order is that of first
        // appearance: 2, 7, 2 leaves D and G.
        ShownPractice listed;
        for (const int key : {2, 7, 2})
            AddShownKey(listed, MusicKey(key));
        for (const IntonationProfile& p :
             {IntonationProfile(), IntonationProfile::Just(), IntonationProfile()})
            AddShownProfile(listed, p);
        QCOMPARE(listed.keys, std::vector<MusicKey>({kKeyD, MusicKey(7)}));
        QCOMPARE(listed.profiles.size(), std::size_t{2});
    }

    // The exported picture is the view on show under its caption, in each language.
    void TheExportedPictureCarriesItsCaption() {
        Fixture f;
        // More days than the history shows, so the caption's range starts at the view's own first
        // day: 2026-10-21 to 2026-12-15 is 56 days with both ends counted, not 60.
        f.KeepYear(60);
        f.PlayScale();
        const std::pair<UiLanguage, const char*> languages[] = {
            {UiLanguage::English, "en"}, {UiLanguage::Chinese, "zh"}, {UiLanguage::Japanese, "ja"}};
        for (const auto& [language, code] : languages) {
            PracticeWindow window(f.recorder_, language, f.notation_, nullptr,
                                  {.nowMs = [&f] { return f.now_; }});
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            for (const bool history : {false, true}) {
                window.ShowHistory(history);
                // The picture takes its size from the tab on show, so the canvas is looked up
                // again after each switch.
                const QWidget* canvas = window.findChild<QTabWidget*>()->currentWidget();
                const QString path = f.dir_.path() + "/picture.png";
                QVERIFY(window.ExportPicture(path));
                const QImage picture(path);
                const int caption = static_cast<int>(kPictureCaptionHeight);
                // The caption's height is added to the view's, and both are drawn at double scale:
                // a canvas of 760 by 460 would give 1520 by (460 + caption) * 2.
                QCOMPARE(picture.size(), QSize(canvas->width(), canvas->height() + caption) * 2);
                // The top strip alone is searched, so the dark text found there belongs to the
                // caption and not to the view below it.
                QVERIFY(PixelsLike(picture.copy(0, 0, picture.width(), caption * 2),
                                   QColor(40, 40, 40)) > 30);
                Keep(picture,
                     QString("practice-export-%1-%2").arg(history ? "history" : "session", code));
            }
            if (language == UiLanguage::English) {
                QCOMPARE(window.PictureCaption(),
                         QString("1 = D · Equal · 2026-10-21 to 2026-12-15"));
                window.ShowHistory(false);
                QCOMPARE(window.PictureCaption(), QString("1 = D · Equal · 2026-12-15"));
            }
        }
    }

    // Each export proposes a dated name of its kind; a name typed without a suffix gets one.
    void TheExportMenuNamesItsFilesAndAddsTheSuffix() {
        Fixture f;
        f.PlayScale();
        QStringList proposed;
        const QString folder = f.dir_.path();
        PracticeWindow window(f.recorder_, UiLanguage::English, f.notation_, nullptr,
                              {.nowMs = [&f] { return f.now_; },
                               .saveAs =
                                   [&](QWidget*, const QString&, const QString& name) {
                                       // Answers in place of the file dialog with a name that has
                                       // no suffix. The list has grown by then, so the names run
                                       // typed1, typed2, typed3 in the order of the menu.
                                       proposed << name;
                                       return folder + "/typed" + QString::number(proposed.size());
                                   }});
        for (QAction* action : window.findChild<QPushButton*>("exportButton")->menu()->actions())
            action->trigger();
        QCOMPARE(proposed,
                 QStringList({"tonvara-degrees-2026-12-15.csv", "tonvara-notes-2026-12-15.csv",
                              "tonvara-practice-2026-12-15.png"}));
        QVERIFY(QFile::exists(folder + "/typed1.csv"));
        QVERIFY(QFile::exists(folder + "/typed2.csv"));
        QVERIFY(!QImage(folder + "/typed3.png").isNull());
        // The suffix is part of the name written to, and no file is left under the bare name.
        QVERIFY(!QFile::exists(folder + "/typed1"));
    }

    // The question of the reset, as the player sees it: its answers in the window's language,
    // keeping everything unless "forget" is the one chosen.
    void TheResetQuestionAnswersInTheWindowsLanguage() {
        Fixture f;
        f.KeepYear(2);
        // No `confirm` is given here, so the window asks with its real message box.
        PracticeWindow window(f.recorder_, UiLanguage::Chinese, f.notation_, nullptr,
                              {.nowMs = [&f] { return f.now_; }});
        QStringList answers;
        auto answer = [&](int chosen) {
            // Set up before the click, because the click does not return until the modal question
            // has been answered.
            test::ModalAnswer<QMessageBox> question([&answers, chosen](QMessageBox& box) {
                QCOMPARE(box.objectName(), QString("resetQuestion"));
                answers.clear();
                for (QAbstractButton* b : box.buttons())
                    answers << b->text();
                box.buttons().value(chosen)->click();
            });
            window.findChild<QPushButton*>("resetButton")->click();
            QVERIFY2(question.InTime(), qPrintable(question.Failure()));
        };
        answer(1);
        // The first button deletes and the second keeps. The first round presses the second, and
        // the sessions are still there; the next round presses the first, and they are gone.
        QCOMPARE(answers, QStringList({"删除", "保留"}));
        QVERIFY(!f.history_.Sessions(0, f.now_ + 1).empty());
        answer(0);
        QVERIFY(f.history_.Sessions(0, f.now_ + 1).empty());
    }

    void WithoutAHistoryTheSessionIsStillShownAndExported() {
        // Nothing can be created under /proc, so the history fails to open whatever rights the
        // test runs with.
        Fixture f("/proc/tonvara-no-history/practice.sqlite");
        QVERIFY(!f.history_.Available());
        f.PlayScale();
        PracticeWindow window(f.recorder_, UiLanguage::English, f.notation_, nullptr,
                              {.nowMs = [&f] { return f.now_; }});
        // There is nothing to forget without a history, so the reset is not offered.
        QVERIFY(!window.findChild<QPushButton*>("resetButton")->isEnabled());
        QTemporaryDir out;
        QVERIFY(window.ExportDegrees(out.path() + "/degrees.csv"));
        QFile file(out.path() + "/degrees.csv");
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The rows come from the running session alone: the header and the four degrees of the
        // scale, each ended by a line break.
        QCOMPARE(QString::fromUtf8(file.readAll()).count('\n'), 1 + 4);
        // The history view still draws text of its own when it has no days to show.
        QVERIFY(PixelsLike(window.RenderHistory({760, 460}, 1.0), QColor(40, 40, 40)) > 100);
    }
};

QTEST_MAIN(PracticeWindowTest)
#include "practice_window_test.moc"
