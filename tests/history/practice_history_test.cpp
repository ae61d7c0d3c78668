// The practice history in real SQLite files: what is written reads back, a first release's
// file is brought forward, damaged and foreign files are set aside, an unusable folder or a
// failing write is said once, and a writer killed mid-transaction loses nothing it committed.
#include "history/practice_history.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QVariant>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "history/history_path.h"
#include "history/piece_figures.h"
#include "history/profile_record.h"
#include "music/note_table.h"
#include "tests/support/older_history.h"
#include "tests/support/skip_aware_run.h"

namespace tonvara {
namespace {

namespace fs = std::filesystem;

// Passed to this same test program when a test starts it again as a child process. main() looks
// for it before any test runs, so the child writes history and never enters the test list.
constexpr char kWriterArgument[] = "--history-writer";
constexpr char kRacerArgument[] = "--history-racer";
// Times here are milliseconds, so a day is 86,400,000. The tests use it to place sessions and runs
// far enough apart for range queries to tell them apart.
constexpr std::int64_t kDay = 24LL * 3600 * 1000;
constexpr std::int64_t kStart = 1'800'000'000'000;  // some day in 2027

// Collects what a history says, in order, so a test can check both the kind and that it was said
// once. The listener keeps a pointer to this object, so declare it before the history that uses
// it: it is then destroyed after it and stays at one address.
struct Notices {
    std::vector<HistoryNotice> said;
    PracticeHistory::NoticeListener Listener() {
        return [this](const HistoryNotice& n) { said.push_back(n); };
    }
};

// Runs a statement on the file through a connection of the test's own.
class RawFile {
  public:
    // Each connection gets a name of its own ("raw-1", "raw-2"), since Qt replaces an existing
    // connection when a name is added twice. Several RawFiles can therefore be open at the same
    // time, or one beside a FileHolder.
    explicit RawFile(const fs::path& path) : name_("raw-" + QString::number(++count_)) {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", name_);
        db.setDatabaseName(QString::fromStdString(path.string()));
        EXPECT_TRUE(db.open());
    }
    // Qt wants no database handle or query alive when a connection is removed. The handle used for
    // closing is a temporary that is gone by the next statement, and the queries below are locals
    // of their methods.
    ~RawFile() {
        QSqlDatabase::database(name_).close();
        QSqlDatabase::removeDatabase(name_);
    }
    // Gives the first column of the first row. With no row it gives an invalid QVariant, which
    // toInt() turns into 0, so expecting 0 here would not tell an empty result from a real zero.
    QVariant Value(const QString& sql) {
        QSqlQuery q(QSqlDatabase::database(name_));
        EXPECT_TRUE(q.exec(sql)) << sql.toStdString();
        return q.next() ? q.value(0) : QVariant();
    }
    void Exec(const QString& sql) {
        QSqlQuery q(QSqlDatabase::database(name_));
        EXPECT_TRUE(q.exec(sql)) << sql.toStdString();
    }

  private:
    static inline int count_ = 0;
    QString name_;
};

// Another program holding the file, until it is destroyed: the whole of it, even against
// readers, as `sqlite3` does after "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE;" (which
// only a file no other connection has open allows), or only its writing, as another window in
// the middle of a long write does.
class FileHolder {
  public:
    enum Hold { kWholeFile, kWriting };
    FileHolder(const fs::path& path, Hold hold) : raw_(std::make_unique<RawFile>(path)) {
        // The locking mode has to be set before the transaction begins. In a WAL file BEGIN
        // EXCLUSIVE alone keeps out other writers but lets readers go on, which is what kWriting
        // stands for.
        if (hold == kWholeFile)
            raw_->Exec("PRAGMA locking_mode = EXCLUSIVE");
        raw_->Exec("BEGIN EXCLUSIVE");
    }
    // Closing the connection rolls back its open transaction and drops its locks, so the holder
    // leaves no change in the file. Once released, the destructor finds an empty pointer and has
    // nothing more to do.
    void Release() { raw_.reset(); }

  private:
    std::unique_ptr<RawFile> raw_;
};

// Notes of a short scale practice: D4, E4, F#4 under 1 = D, one after the other, each with its
// degree's figures so far.
class ScalePractice {
  public:
    // The notes cycle through three degrees. Note 0 is 41 with readings -3 and -1 (mean -2), note
    // 1 is 43 with 1 and 3 (mean 2), note 2 is 45 with 5 and 7 (mean 6), and note 3 is 41 again.
    // One note starts each second, so startSeconds is also the note's index, which the tests use
    // to check order.
    std::pair<NoteEvent, DegreeStatistics> Next() {
        const int which = played_ % 3;
        const double cents[] = {-3.0 + which * 4.0, -1.0 + which * 4.0};
        // The degree's figures are updated before the pair is returned, so they already include
        // the note they come with. They are returned as a copy and do not change when later notes
        // are added.
        degrees_[which].AddNote(played_, 0.8, cents);
        NoteEvent e;
        e.note = 41 + 2 * which;
        e.slot = SlotOfNote(MusicKey(2), e.note);
        e.startSeconds = played_;
        e.seconds = 0.8;
        e.equalCents = -2.0 + which * 4.0;
        e.vibratoWidthCents = 12.0;
        ++played_;
        return {e, degrees_[which]};
    }

  private:
    int played_ = 0;
    // Indexed by the place in the three-note cycle and growing for as long as the ScalePractice
    // lives. A new session needs a new ScalePractice, or its figures would include notes of the
    // session before.
    std::array<DegreeStatistics, 3> degrees_;
};

// Starts from a new practice at each call, so two calls with the same count give equal notes and
// figures, with the first note at 0 seconds.
std::vector<std::pair<NoteEvent, DegreeStatistics>> ScaleNotes(int notes) {
    ScalePractice practice;
    std::vector<std::pair<NoteEvent, DegreeStatistics>> out;
    for (int i = 0; i < notes; ++i)
        out.push_back(practice.Next());
    return out;
}

// googletest makes a new fixture for each test, so each has an empty temporary folder and cannot
// see another's files.
class PracticeHistoryTest : public testing::Test {
  protected:
    fs::path File(const char* name = "practice.sqlite") const {
        return fs::path(dir_.path().toStdString()) / name;
    }
    // Looks in the fixture's top folder without going into subfolders, and recognises a file set
    // aside by its ".unreadable" ending. An empty result is how tests show that a healthy file was
    // not taken for a damaged one.
    std::vector<fs::path> SetAsideFiles() const {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(dir_.path().toStdString()))
            if (entry.path().string().ends_with(".unreadable"))
                found.push_back(entry.path());
        return found;
    }

    QTemporaryDir dir_;
};

// Writes two sessions and two training runs, closes the history at the end of the inner block, and
// reads them through a second one, so the values come from the file and not from memory. The
// nested folder does not exist beforehand, so the history has to create it.
TEST_F(PracticeHistoryTest, WhatIsWrittenReadsBackAfterReopening) {
    Notices notices;
    std::int64_t first = 0;
    {
        PracticeHistory history(File("sub/folder/practice.sqlite"), notices.Listener());
        ASSERT_TRUE(history.Available());
        first = history.BeginSession(
            {.startedMs = kStart,
             .setup = {.reference = {442.0, kKeyD}, .tuning = 3, .source = PracticeSource::File}});
        // Each note also carries a time, which becomes the end of its session: the first session
        // reads back as ending at kStart + 10'000 although nothing closes it explicitly.
        for (const auto& [event, stats] : ScaleNotes(7))
            history.RecordNote(first, event, stats, kStart + 10'000);
        const std::int64_t second = history.BeginSession({.startedMs = kStart + kDay});
        // Moves the session's end without recording a note, so a session in which nothing was
        // played still reads back with a length of a minute.
        history.Touch(second, kStart + kDay + 60'000);
        history.RecordTrainingRun({kStart + kDay + 1000, kKeyD, "seven", 4.5, {{41, 3}, {43, -6}}});
        // This run has no average and its one note has no cents. Both must read back as absent,
        // not as 0, which would be a perfectly tuned note.
        history.RecordTrainingRun(
            {kStart + kDay + 2000, MusicKey(7), "five", std::nullopt, {{46, {}}}});
    }
    PracticeHistory history(File("sub/folder/practice.sqlite"), notices.Listener());
    EXPECT_TRUE(notices.said.empty());
    const auto sessions = history.Sessions(0, kStart + 2 * kDay);
    ASSERT_EQ(sessions.size(), 2u);
    EXPECT_EQ(sessions[0].id, first);
    EXPECT_EQ(sessions[0].endedMs, kStart + 10'000);
    EXPECT_EQ(sessions[0].record.setup.reference, DegreeReference(442.0, kKeyD));
    EXPECT_EQ(sessions[0].record.setup.tuning, 3);
    EXPECT_EQ(sessions[0].record.setup.source, PracticeSource::File);
    EXPECT_EQ(sessions[1].endedMs, kStart + kDay + 60'000);
    // The range goes by the start of a session. The first one ended ten seconds after kStart,
    // inside this range, but it began one millisecond before it and is left out.
    EXPECT_EQ(history.Sessions(kStart + 1, kStart + 2 * kDay).size(), 1u);

    const auto degrees = history.Degrees(0, kStart + 1);
    ASSERT_EQ(degrees.size(), 3u);  // the latest figures of each degree, low to high
    EXPECT_EQ(degrees[0].slot, SlotOfNote(MusicKey(2), 41));
    // Of the seven notes, numbers 0, 3 and 6 fall on the first degree: three notes with two
    // readings each, so six readings, averaging -2. The figures passed with each note are
    // cumulative, so the stored row must be the last one and not a sum of them.
    EXPECT_EQ(degrees[0].count, 3);
    EXPECT_EQ(degrees[0].readings, 6);
    EXPECT_DOUBLE_EQ(degrees[0].equalMeanCents, -2.0);
    EXPECT_DOUBLE_EQ(degrees[2].equalMeanCents, 6.0);
    // The three readings of -3 share this bin. The three of -1 lie in another one, or the count
    // here would be 6.
    EXPECT_EQ(degrees[0].histogram[DegreeStatistics::BinOf(-3.0)], 3u);

    const auto notes = history.Notes(first);
    ASSERT_EQ(notes.size(), 7u);
    EXPECT_EQ(notes[1].event.note, 43);
    // ScalePractice sets no source on its events. The value expected here is the one given in the
    // setup of the session.
    EXPECT_EQ(notes[1].event.source, PracticeSource::File);
    EXPECT_DOUBLE_EQ(notes[1].event.equalCents, 2.0);
    EXPECT_DOUBLE_EQ(notes[6].event.startSeconds, 6.0);

    const auto runs = history.TrainingRuns(0, kStart + 2 * kDay);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].record.averageCents, 4.5);
    ASSERT_EQ(runs[0].record.notes.size(), 2u);
    EXPECT_EQ(runs[0].record.notes[1].cents, -6);
    EXPECT_FALSE(runs[1].record.averageCents);
    ASSERT_EQ(runs[1].record.notes.size(), 1u);
    EXPECT_FALSE(runs[1].record.notes[0].cents);

    // Empties the sessions, training runs and notes, as the next three lines check, while the file
    // stays in use and keeps its journal mode, version and application id, read below.
    EXPECT_TRUE(history.Reset());
    EXPECT_TRUE(history.Sessions(0, kStart + 2 * kDay).empty());
    EXPECT_TRUE(history.TrainingRuns(0, kStart + 2 * kDay).empty());
    EXPECT_TRUE(history.Notes(first).empty());

    // A second connection reads the file while the history still has it open, which WAL allows.
    // The journal mode and both numbers are kept in the file itself, so they hold for whoever
    // opens it next.
    RawFile raw(File("sub/folder/practice.sqlite"));
    EXPECT_EQ(raw.Value("PRAGMA journal_mode").toString(), "wal");
    EXPECT_EQ(raw.Value("PRAGMA user_version").toInt(), 5);
    EXPECT_EQ(raw.Value("PRAGMA application_id").toInt(), 0x546F6E76);
}

// Builds the file by hand, since the current code writes only the current layout. The application
// id tells the history that the file is one of its own, and user_version 1 tells it which steps
// are still to be done.
TEST_F(PracticeHistoryTest, AFileOfTheFirstVersionIsBroughtForward) {
    {
        // As the first release left it: its four tables, a session with one degree.
        RawFile raw(File());
        raw.Exec(
            "CREATE TABLE sessions (id INTEGER PRIMARY KEY, started INTEGER NOT NULL, "
            "ended INTEGER NOT NULL, key INTEGER NOT NULL, a4 REAL NOT NULL, profile TEXT NOT "
            "NULL, tuning INTEGER NOT NULL, source TEXT NOT NULL)");
        raw.Exec(
            "CREATE TABLE degrees (session INTEGER NOT NULL REFERENCES sessions(id) ON DELETE "
            "CASCADE, step INTEGER NOT NULL, tonic_octave INTEGER NOT NULL, count INTEGER NOT "
            "NULL, seconds REAL NOT NULL, readings INTEGER NOT NULL, mean_cents REAL NOT NULL, "
            "sd_cents REAL NOT NULL, trend_cents_per_minute REAL NOT NULL, histogram BLOB, "
            "PRIMARY KEY (session, step, tonic_octave))");
        raw.Exec(
            "CREATE TABLE training_runs (id INTEGER PRIMARY KEY, started INTEGER NOT NULL, "
            "key INTEGER NOT NULL, scale TEXT NOT NULL, average_cents REAL)");
        raw.Exec(
            "CREATE TABLE training_notes (run INTEGER NOT NULL REFERENCES training_runs(id) ON "
            "DELETE CASCADE, position INTEGER NOT NULL, note INTEGER NOT NULL, cents INTEGER, "
            "PRIMARY KEY (run, position))");
        raw.Exec(QString("INSERT INTO sessions VALUES (5, %1, %2, 2, 440, 'equal', 0, "
                         "'microphone')")
                     .arg(kStart)
                     .arg(kStart + 1000));
        // In column order: session 5, step 4, tonic octave 4, 2 notes, 1.5 seconds, 30 readings,
        // mean -12.5, spread 3, trend 0 and no histogram. The NULL histogram must not stop the row
        // from being read.
        raw.Exec("INSERT INTO degrees VALUES (5, 4, 4, 2, 1.5, 30, -12.5, 3.0, 0.0, NULL)");
        raw.Exec(QString("PRAGMA application_id = %1").arg(0x546F6E76));
        raw.Exec("PRAGMA user_version = 1");
    }
    Notices notices;
    PracticeHistory history(File(), notices.Listener());
    ASSERT_TRUE(history.Available());
    EXPECT_TRUE(notices.said.empty());
    const auto degrees = history.Degrees(0, kStart + 1);
    ASSERT_EQ(degrees.size(), 1u);
    EXPECT_EQ(degrees[0].session, 5);
    // The session's profile is 'equal', so its mean is already measured from equal temperament and
    // does not move. A session with another profile is shifted, as the tests of later versions
    // check.
    EXPECT_DOUBLE_EQ(degrees[0].equalMeanCents, -12.5);
    // The note events, new in the second version, are kept from now on.
    for (const auto& [event, stats] : ScaleNotes(2))
        history.RecordNote(5, event, stats, kStart + 2000);
    EXPECT_EQ(history.Notes(5).size(), 2u);
    // The stored end was kStart + 1000. Recording into the old session moves it on, so sessions
    // brought forward can be continued like new ones.
    EXPECT_EQ(history.Sessions(0, kStart + 1)[0].endedMs, kStart + 2000);
    EXPECT_TRUE(history.Available());
}

// A run of Jasmine Flower's first two bars: one note sharp, one missed.
PieceRunRecord JasmineRun(std::int64_t startedMs, double sharpCents) {
    // The path is the same for each run made here and is what identifies the piece: runs sharing
    // it are grouped together. Only the start and the cents of the sharp note vary, so the tests
    // can tell one run from another.
    PieceRunRecord run;
    run.path = "/usr/share/tonvara/pieces/jasmine-flower.jianpu";
    run.title = "Jasmine Flower (茉莉花)";
    run.startedMs = startedMs;
    run.tempoPercent = 80;
    run.mode = "in time";
    run.key = kKeyD;
    run.profile = "just";
    run.firstBar = 1;
    run.lastBar = 2;
    run.extraNotes = 1;
    // Each entry gives the bar, note, verdict, cents, onset and lag. The missed note has none of
    // the last three, which must stay absent through the file and out of the averages.
    run.notes = {{1, 45, "ok", 2.5, 1.0, 0.02},
                 {1, 45, "sharp", sharpCents, 2.0, -0.01},
                 {1, 48, "missed", std::nullopt, std::nullopt, std::nullopt},
                 {2, 50, "flat", -14.0, 3.0, 0.0}};
    return run;
}

// Records three runs of two pieces, then checks the list of pieces, the runs of one of them and
// the figures worked out from those runs. The titles hold characters outside ASCII to show that
// they come back unchanged.
TEST_F(PracticeHistoryTest, PieceRunsReadBackWithTheirNotesAndWeakestBars) {
    Notices notices;
    PracticeHistory history(File(), notices.Listener());
    history.RecordPieceRun(JasmineRun(kStart, 18.0));
    history.RecordPieceRun(JasmineRun(kStart + kDay, 12.0));
    PieceRunRecord other = JasmineRun(kStart + 2 * kDay, 11.0);
    other.path = "/home/player/my-etude.jianpu";
    other.title = "My étude";
    history.RecordPieceRun(other);

    const std::vector<StoredPiece> pieces = history.Pieces();
    ASSERT_EQ(pieces.size(), 2u);
    // The piece practised last comes first: the étude was played on the third day, the other piece
    // on the first two. The three runs make two pieces because two of them share a path.
    EXPECT_EQ(pieces[0].title, "My étude");
    EXPECT_EQ(pieces[1].runs, 2);
    EXPECT_EQ(pieces[1].lastMs, kStart + kDay);

    const auto runs = history.PieceRuns(JasmineRun(0, 0).path, 0, kStart + 3 * kDay);
    // The runs of a piece come oldest first, so runs[0] is the one with 18 cents and runs[1] the
    // one with 12. The étude lies in the same time range but has another path.
    ASSERT_EQ(runs.size(), 2u);
    const PieceRunRecord& first = runs[0].record;
    EXPECT_EQ(first.title, "Jasmine Flower (茉莉花)");
    EXPECT_EQ(first.tempoPercent, 80);
    EXPECT_EQ(first.mode, "in time");
    EXPECT_EQ(first.profile, "just");
    EXPECT_EQ(first.lastBar, 2);
    EXPECT_EQ(first.extraNotes, 1);
    ASSERT_EQ(first.notes.size(), 4u);
    EXPECT_EQ(first.notes[1].verdict, "sharp");
    EXPECT_EQ(first.notes[1].cents, 18.0);
    EXPECT_EQ(first.notes[1].lagSeconds, -0.01);
    EXPECT_FALSE(first.notes[2].cents);
    EXPECT_FALSE(first.notes[2].onsetSeconds);
    EXPECT_EQ(runs[1].record.notes[1].cents, 12.0);

    const RunFigures figures = FiguresOfRun(first);
    EXPECT_EQ(figures.played, 3);
    EXPECT_EQ(figures.missed, 1);
    // The missed note is left out of the sum and of the divisor, and the flat note counts by its
    // size: 34.5 / 3 = 11.5 cents.
    EXPECT_DOUBLE_EQ(figures.meanAbsCents, (2.5 + 18.0 + 14.0) / 3);
    // Bar 1 missed one note in three each time; bar 2 was played, 14 cents flat.
    const std::vector<BarStanding> weakest = WeakestBars(runs, 5);
    ASSERT_EQ(weakest.size(), 2u);
    // Bar 1 has the smaller average, 35 / 4 = 8.75 cents against 14 for bar 2, and still comes
    // first because it had missed notes. Its figures are taken over both runs: two missed and four
    // played.
    EXPECT_EQ(weakest[0].bar, 1);
    EXPECT_EQ(weakest[0].missed, 2);
    EXPECT_DOUBLE_EQ(weakest[0].meanAbsCents, (2.5 + 18.0 + 2.5 + 12.0) / 4);
    EXPECT_EQ(weakest[1].bar, 2);
    // The second argument limits the length of the list. Asking for 5 above gave 2, as the runs
    // have no more bars than that.
    EXPECT_EQ(WeakestBars(runs, 1).size(), 1u);

    EXPECT_TRUE(history.Reset());
    EXPECT_TRUE(history.Pieces().empty());
    EXPECT_TRUE(notices.said.empty());
}

TEST_F(PracticeHistoryTest, AFileOfTheSecondVersionKeepsItsHistoryAndGainsPieces) {
    {
        // As the release before pieces left it: its sessions, degrees, notes and training runs.
        RawFile raw(File());
        // The rows of degrees and notes name session 7, and the training note names run 3, before
        // those rows exist. This works because SQLite does not enforce REFERENCES unless a
        // connection asks for it.
        for (const char* statement : {
                 "CREATE TABLE sessions (id INTEGER PRIMARY KEY, started INTEGER NOT NULL, "
                 "ended INTEGER NOT NULL, key INTEGER NOT NULL, a4 REAL NOT NULL, profile TEXT "
                 "NOT NULL, tuning INTEGER NOT NULL, source TEXT NOT NULL)",
                 "CREATE TABLE degrees (session INTEGER NOT NULL REFERENCES sessions(id) ON "
                 "DELETE CASCADE, step INTEGER NOT NULL, tonic_octave INTEGER NOT NULL, count "
                 "INTEGER NOT NULL, seconds REAL NOT NULL, readings INTEGER NOT NULL, mean_cents "
                 "REAL NOT NULL, sd_cents REAL NOT NULL, trend_cents_per_minute REAL NOT NULL, "
                 "histogram BLOB, PRIMARY KEY (session, step, tonic_octave))",
                 "CREATE TABLE training_runs (id INTEGER PRIMARY KEY, started INTEGER NOT NULL, "
                 "key INTEGER NOT NULL, scale TEXT NOT NULL, average_cents REAL)",
                 "CREATE TABLE training_notes (run INTEGER NOT NULL REFERENCES "
                 "training_runs(id) ON DELETE CASCADE, position INTEGER NOT NULL, note INTEGER "
                 "NOT NULL, cents INTEGER, PRIMARY KEY (run, position))",
                 "CREATE TABLE notes (session INTEGER NOT NULL REFERENCES sessions(id) ON DELETE "
                 "CASCADE, start_seconds REAL NOT NULL, seconds REAL NOT NULL, note INTEGER NOT "
                 "NULL, step INTEGER NOT NULL, tonic_octave INTEGER NOT NULL, mean_cents REAL "
                 "NOT NULL, vibrato_cents REAL NOT NULL)",
                 "CREATE INDEX notes_by_session ON notes (session)",
                 "CREATE INDEX sessions_by_start ON sessions (started)",
                 "INSERT INTO degrees VALUES (7, 4, 4, 2, 1.5, 30, -12.5, 3.0, 0.0, NULL)",
                 "INSERT INTO notes VALUES (7, 1.25, 0.8, 45, 4, 4, -12.0, 0.0)",
                 "INSERT INTO training_notes VALUES (3, 0, 41, -4)",
             }) {
            raw.Exec(statement);
        }
        // The profile 'just' with A4 at 441 matters here: the file's cents were measured from just
        // references, so they have to be converted and not merely copied when the file is brought
        // forward.
        raw.Exec(QString("INSERT INTO sessions VALUES (7, %1, %2, 2, 441, 'just', 0, "
                         "'microphone')")
                     .arg(kStart)
                     .arg(kStart + 1000));
        raw.Exec(QString("INSERT INTO training_runs VALUES (3, %1, 2, 'seven', -4.0)").arg(kStart));
        raw.Exec(QString("PRAGMA application_id = %1").arg(0x546F6E76));
        raw.Exec("PRAGMA user_version = 2");
    }
    Notices notices;
    PracticeHistory history(File(), notices.Listener());
    ASSERT_TRUE(history.Available());
    EXPECT_TRUE(notices.said.empty());
    const auto sessions = history.Sessions(0, kStart + 1);
    ASSERT_EQ(sessions.size(), 1u);
    EXPECT_EQ(sessions[0].record.setup.reference.Profile(), IntonationProfile::Just());
    EXPECT_DOUBLE_EQ(sessions[0].record.setup.reference.FreqOfA4(), 441.0);
    // Its figures, from the just references, now from equal temperament (F# under 1 = D).
    const double justThird = IntonationProfile::Just().OffsetCents(4);
    // Cents from equal temperament are the stored cents plus the distance of the old reference
    // from equal temperament. A note 12.5 below a reference that itself lies x cents from equal is
    // at x - 12.5.
    EXPECT_DOUBLE_EQ(history.Degrees(0, kStart + 1).at(0).equalMeanCents, -12.5 + justThird);
    ASSERT_EQ(history.Notes(7).size(), 1u);
    EXPECT_DOUBLE_EQ(history.Notes(7)[0].event.equalCents, -12.0 + justThird);
    // The row was stored with a start of 1.25 seconds. In a file brought forward the session's
    // first note reads as 0, and later notes keep their distance from it, as the test of the
    // fourth version checks.
    EXPECT_DOUBLE_EQ(history.Notes(7)[0].event.startSeconds, 0.0);
    ASSERT_EQ(history.TrainingRuns(0, kStart + 1).size(), 1u);
    EXPECT_EQ(history.TrainingRuns(0, kStart + 1)[0].record.notes.at(0).cents, -4);

    // Pieces have no table in the file built above, so a run that can be written and read here
    // shows that the table was added during opening.
    history.RecordPieceRun(JasmineRun(kStart + kDay, 15.0));
    EXPECT_EQ(history.PieceRuns(JasmineRun(0, 0).path, 0, kStart + 2 * kDay).size(), 1u);
    EXPECT_TRUE(history.Available());
    RawFile raw(File());
    EXPECT_EQ(raw.Value("PRAGMA user_version").toInt(), 5);
}

// Reads the main database file alone, without any WAL file beside it, so take it when no
// connection has the file open. A file that cannot be opened gives an empty string.
std::string Bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Brings six sessions forward, each with a different kind of profile record, first with a failure
// on the way and then without. The first attempt must leave the file exactly as it was, so that
// the second can start from the same old figures. Shifting twice would spoil them.
TEST_F(PracticeHistoryTest, AnOlderFilesFiguresAreBroughtToEqualTemperamentAndNothingIsLost) {
    const std::vector<test::OlderSession> older = {{1, kKeyD, "equal"},
                                                   {2, kKeyD, "just"},
                                                   {3, MusicKey(7), "pythagorean"},
                                                   {4, kKeyD, "custom"},
                                                   {5, kKeyD, "/gone/meantone.scl"},
                                                   {6, kKeyD, "/known/erhu.scl"}};
    ASSERT_TRUE(test::WriteFourthVersionHistory(File(), older, kStart));
    // Only step 4 gets an offset, since that is the step the expected shifts below are worked out
    // for.
    StepOffsets custom{};
    custom[4] = 7.0;
    StepOffsets erhu{};
    erhu[4] = -3.5;
    // Turns a profile's record into a profile where the history cannot do so from the record
    // alone. It knows nothing of "just" or "pythagorean", yet those sessions are expected to shift
    // by their own offsets, so the names of built-in profiles are settled elsewhere.
    const HistoryProfiles known =
        [&](const std::string& record) -> std::optional<IntonationProfile> {
        if (record == "custom")
            return IntonationProfile::Custom(custom);
        if (record == "/known/erhu.scl")
            return IntonationProfile::Scala(record, erhu);
        return std::nullopt;  // the other Scala file is gone: its session read as equal
    };

    // A failure half-way (a full disk, say) leaves the file as it was, said once.
    RawFile(File()).Exec(
        "CREATE TRIGGER refuse BEFORE UPDATE ON degrees BEGIN SELECT RAISE(ABORT, 'disk is "
        "full'); END");
    // Taken after the trigger was added and its connection closed, so the trigger is part of what
    // must be unchanged.
    const std::string before = Bytes(File());
    {
        Notices notices;
        PracticeHistory history(File(), notices.Listener(), {}, known);
        EXPECT_FALSE(history.Available());
        ASSERT_EQ(notices.said.size(), 1u);
        // Unavailable and not SetAside: the file is readable, only its upgrade failed. Putting it
        // aside would hide a good history behind a new, empty one.
        EXPECT_EQ(notices.said[0].kind, HistoryNoticeKind::Unavailable);
        EXPECT_NE(notices.said[0].detail.find("disk is full"), std::string::npos)
            << notices.said[0].detail;
    }
    // Comparing whole files also catches a changed header or a half-converted table. It comes
    // after the block above, when the failed history has closed its connection.
    EXPECT_EQ(Bytes(File()), before);
    EXPECT_TRUE(SetAsideFiles().empty());
    {
        RawFile raw(File());
        EXPECT_EQ(raw.Value("PRAGMA user_version").toInt(), 4);
        // Session 2 uses the just profile, so its notes are due to be shifted. The old -12 shows
        // that no table was converted ahead of the one that failed.
        EXPECT_DOUBLE_EQ(raw.Value("SELECT mean_cents FROM notes WHERE session = 2").toDouble(),
                         -12.0);
        // Without the trigger the second attempt, on the same file, has nothing to stop it.
        raw.Exec("DROP TRIGGER refuse");
    }

    Notices notices;
    PracticeHistory history(File(), notices.Listener(), {}, known);
    ASSERT_TRUE(history.Available());
    EXPECT_TRUE(notices.said.empty());
    // In the order of the sessions: equal, just, pythagorean, the custom profile, the missing
    // Scala file (read as equal, so 0) and the known Scala file.
    const double offsets[] = {0.0,
                              IntonationProfile::Just().OffsetCents(4),
                              IntonationProfile::Pythagorean().OffsetCents(4),
                              7.0,
                              0.0,
                              -3.5};
    const auto sessions = history.Sessions(0, kStart * 2);
    ASSERT_EQ(sessions.size(), 6u);
    const auto degrees = history.Degrees(0, kStart * 2);
    ASSERT_EQ(degrees.size(), 6u);
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(ProfileRecordName(sessions[i].record.setup.reference.Profile()));
        // For the custom profile this is -12 + 7 = -5, for the known Scala file -12 - 3.5 = -15.5,
        // and for the missing one it stays -12.
        const double equal = -12.0 + offsets[i];
        const std::vector<StoredNote> notes = history.Notes(sessions[i].id);
        ASSERT_EQ(notes.size(), 2u);
        EXPECT_NEAR(notes[0].event.equalCents, equal, 1e-9);
        EXPECT_NEAR(notes[1].event.equalCents, equal, 1e-9);
        EXPECT_DOUBLE_EQ(notes[0].event.startSeconds, 0.0);
        EXPECT_DOUBLE_EQ(notes[1].event.startSeconds, 1.5);
        EXPECT_DOUBLE_EQ(notes[1].event.vibratoWidthCents, 6.0);
        // Sessions and degrees are paired by index. That holds because each session has one degree
        // and both lists come in the same order, which the next check confirms for each pair.
        const StoredDegree& d = degrees[i];
        EXPECT_EQ(d.session, sessions[i].id);
        EXPECT_NEAR(d.equalMeanCents, equal, 1e-9);
        // Spreads and trends do not move; the histogram moves by the whole bins nearest.
        EXPECT_DOUBLE_EQ(d.sdCents, 1.5);
        EXPECT_DOUBLE_EQ(d.trendCentsPerMinute, 0.25);
        // A histogram holds counts per bin and not the readings, so it can move only by whole
        // bins: the offset divided by the bin width, rounded to the nearest. The mean above moves
        // by the exact offset.
        const int bin = DegreeStatistics::BinOf(-12.0) +
                        static_cast<int>(std::lround(offsets[i] / kHistogramBinCents));
        EXPECT_EQ(d.histogram[bin], 3u);
        // The total is still three, so moving the histogram neither dropped nor doubled a count.
        EXPECT_EQ(std::accumulate(d.histogram.begin(), d.histogram.end(), 0u), 3u);
    }
    // The names of the profiles, the keys and the training runs stay as they were.
    EXPECT_EQ(ProfileRecordName(sessions[5].record.setup.reference.Profile()), "/known/erhu.scl");
    EXPECT_EQ(sessions[2].record.setup.reference.Key(), MusicKey(7));
    ASSERT_EQ(history.TrainingRuns(0, kStart + 1).size(), 1u);
    // Training runs carry no profile, so there is nothing to convert and their averages stay the
    // same.
    EXPECT_EQ(history.TrainingRuns(0, kStart + 1)[0].record.averageCents, -4.0);
    RawFile raw(File());
    EXPECT_EQ(raw.Value("PRAGMA user_version").toInt(), 5);
}

// What a file may hold that is not a history of ours.
struct Unreadable {
    // Names the case in failure messages, since the cases share one loop.
    const char* name;
    // Makes the file at the given path. It must have closed the file by the time it returns, as
    // the test reads the bytes right after and then opens a history on them.
    std::function<void(const fs::path&)> make;
};

// Each case must be moved aside with its bytes intact, be reported once, and leave a working new
// history at the original path.
TEST_F(PracticeHistoryTest, DamagedAndForeignFilesAreSetAsideOnce) {
    const Unreadable cases[] = {
        {"text", [](const fs::path& p) { std::ofstream(p) << "not a database at all\n"; }},
        {"noise",
         [](const fs::path& p) {
             // The fixed seed gives the same 8192 bytes at each run, so a failure can be repeated.
             std::mt19937 random(3);
             std::ofstream out(p, std::ios::binary);
             for (int i = 0; i < 8192; ++i)
                 out.put(static_cast<char>(random()));
         }},
        {"another program's",
         [](const fs::path& p) {
             // A sound SQLite file, but without the history's application id. Being readable is
             // not enough: its table belongs to someone else and must not be written to.
             RawFile raw(p);
             raw.Exec("CREATE TABLE contacts (name TEXT)");
             raw.Exec("INSERT INTO contacts VALUES ('somebody')");
         }},
        {"damaged pages",
         [](const fs::path& p) {
             {
                 // A real history is made first, and the inner block closes it before the damage
                 // is done. Otherwise the connection could still write its own pages when closing.
                 PracticeHistory history(p, {});
                 const std::int64_t id = history.BeginSession({.startedMs = kStart});
                 for (const auto& [event, stats] : ScaleNotes(300))
                     history.RecordNote(id, event, stats, kStart);
             }
             // The header stays, the pages after it are overwritten.
             std::fstream file(p, std::ios::in | std::ios::out | std::ios::binary);
             // Bytes 4096 to 16383 are replaced. The first 4096, with the header, the application
             // id and the version, stay, so a look at the header alone would not show the damage.
             file.seekp(4096);
             for (int i = 0; i < 3 * 4096; ++i)
                 file.put(static_cast<char>(0x5A));
         }},
    };
    for (const Unreadable& c : cases) {
        // A folder for each case, so that a file set aside by one case cannot meet that of
        // another.
        QTemporaryDir dir;
        const fs::path path = fs::path(dir.path().toStdString()) / "practice.sqlite";
        c.make(path);
        std::ifstream before(path, std::ios::binary);
        // Kept before the history sees the file, to compare with what is found under the new name.
        const std::string bytes{std::istreambuf_iterator<char>(before), {}};
        Notices notices;
        PracticeHistory history(path, notices.Listener());
        ASSERT_EQ(notices.said.size(), 1u) << c.name;
        EXPECT_EQ(notices.said[0].kind, HistoryNoticeKind::SetAside) << c.name;
        const fs::path aside = notices.said[0].setAsidePath;
        EXPECT_TRUE(aside.filename().string().starts_with("practice.sqlite.")) << aside;
        std::ifstream kept(aside, std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), bytes) << c.name;
        // A new history in its place.
        ASSERT_TRUE(history.Available()) << c.name;
        // A valid session id is above 0; a history that cannot be used gives 0, as the test of the
        // unwritable folder checks.
        EXPECT_GT(history.BeginSession({.startedMs = kStart}), 0) << c.name;
        EXPECT_EQ(history.Sessions(0, kStart + 1).size(), 1u) << c.name;
        EXPECT_EQ(notices.said.size(), 1u) << c.name;
    }
}

// The version is above the 5 that this release writes. The file is neither used nor moved: its id
// shows it to be a history, and the newer release can still read it.
TEST_F(PracticeHistoryTest, AFileOfANewerReleaseIsLeftAlone) {
    {
        RawFile raw(File());
        raw.Exec("CREATE TABLE sessions (id INTEGER PRIMARY KEY)");
        raw.Exec(QString("PRAGMA application_id = %1").arg(0x546F6E76));
        raw.Exec("PRAGMA user_version = 9");
    }
    Notices notices;
    PracticeHistory history(File(), notices.Listener());
    EXPECT_FALSE(history.Available());
    ASSERT_EQ(notices.said.size(), 1u);
    EXPECT_EQ(notices.said[0].kind, HistoryNoticeKind::Newer);
    EXPECT_TRUE(SetAsideFiles().empty());
    RawFile raw(File());
    EXPECT_EQ(raw.Value("PRAGMA user_version").toInt(), 9);
}

// With no place to write, the calls must turn into no-ops: reads give nothing, a new session gives
// 0 and Reset gives false. Several calls are made so that a second notice would be noticed.
TEST_F(PracticeHistoryTest, AFolderThatCannotBeWrittenIsSaidOnceAndNothingElseHappens) {
    std::vector<fs::path> places = {"/proc/tonvara-history/practice.sqlite"};
    if (geteuid() != 0) {
        // A folder without write permission (root writes anywhere, so only for other users).
        fs::create_directories(File("locked").parent_path() / "locked");
        // Read and execute let the folder be entered and listed, while the missing write
        // permission refuses a new file in it.
        fs::permissions(File("locked"), fs::perms::owner_read | fs::perms::owner_exec);
        places.push_back(File("locked") / "practice.sqlite");
    }
    for (const fs::path& path : places) {
        Notices notices;
        PracticeHistory history(path, notices.Listener());
        EXPECT_FALSE(history.Available()) << path;
        ASSERT_EQ(notices.said.size(), 1u) << path;
        EXPECT_EQ(notices.said[0].kind, HistoryNoticeKind::Unavailable) << path;
        // 0 stands for no session. The caller can go on using the history without checking, as the
        // calls below do.
        EXPECT_EQ(history.BeginSession({.startedMs = kStart}), 0) << path;
        for (const auto& [event, stats] : ScaleNotes(2))
            history.RecordNote(1, event, stats, kStart);
        history.RecordTrainingRun({});
        EXPECT_TRUE(history.Sessions(0, kStart + 1).empty());
        EXPECT_FALSE(history.Reset());
        EXPECT_EQ(notices.said.size(), 1u) << path;
    }
    if (geteuid() != 0)
        fs::permissions(File("locked"), fs::perms::owner_all);
}

// An error that waiting cannot cure. Unlike a lock, which keeps the writes queued, it ends the
// recording for this history after a single Failed notice.
TEST_F(PracticeHistoryTest, AFailingWriteIsSaidOnceAndTheHistoryStops) {
    Notices notices;
    PracticeHistory history(File(), notices.Listener());
    const std::int64_t id = history.BeginSession({.startedMs = kStart});
    RawFile(File()).Exec("DROP TABLE notes");  // as a full disk would refuse the insert
    // The first note meets the missing table and gives the notice. The other two and the Touch
    // after them must pass without a second one.
    for (const auto& [event, stats] : ScaleNotes(3))
        history.RecordNote(id, event, stats, kStart);
    history.Touch(id, kStart + 1);
    ASSERT_EQ(notices.said.size(), 1u);
    EXPECT_EQ(notices.said[0].kind, HistoryNoticeKind::Failed);
    EXPECT_FALSE(history.Available());
}

// Guards the size of a stored note. For 3600 notes the limit of 2,097,152 bytes leaves about 580
// bytes each, with the training runs included.
TEST_F(PracticeHistoryTest, AnHourOfPracticeAddsLessThanTwoMegabytes) {
    {
        // The block closes the history before the size is taken. SQLite moves the WAL's content
        // into the main file when the last connection closes, and the main file is the one
        // measured.
        PracticeHistory history(File(), {});
        const std::int64_t id = history.BeginSession({.startedMs = kStart});
        // A steady note every second for an hour, and a training run every five minutes.
        for (const auto& [event, stats] : ScaleNotes(3600))
            history.RecordNote(id, event, stats, kStart);
        for (int run = 0; run < 12; ++run) {
            TrainingRunRecord r{kStart + run, MusicKey(2), "seven", 3.0, {}};
            r.notes.assign(15, {41, 2});
            history.RecordTrainingRun(r);
        }
    }
    const auto bytes = fs::file_size(File());
    std::printf("one hour of practice: %ju bytes\n", static_cast<std::uintmax_t>(bytes));
    EXPECT_LT(bytes, 2u * 1024 * 1024);
}

// Runs the event loop, as the window does, until the history has written everything queued.
bool WaitUntilWritten(PracticeHistory& history, std::chrono::seconds deadline) {
    // Uses the steady clock, so a change of the system time cannot shorten or stretch the wait.
    const auto end = std::chrono::steady_clock::now() + deadline;
    while (history.PendingWrites() > 0 && std::chrono::steady_clock::now() < end) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
    // Looks at the queue once more, so writes finished in the last round still count. A false
    // result lets the caller fail its test instead of waiting forever.
    return history.PendingWrites() == 0;
}

// A healthy history that another program held locked was taken for damage after a 5-second
// stall: set aside, a new one started while the other program went on writing to the old.
TEST_F(PracticeHistoryTest, AHistoryLockedAtTheStartIsWaitedForAndKeepsEverything) {
    // Kept outside the block, as the session's notes are asked for again once the lock is gone.
    std::int64_t earlier = 0;
    {
        PracticeHistory history(File(), {});
        earlier = history.BeginSession({.startedMs = kStart});
        for (const auto& [event, stats] : ScaleNotes(2))
            history.RecordNote(earlier, event, stats, kStart + 2000);
    }
    FileHolder holder(File(), FileHolder::kWholeFile);
    Notices notices;
    // A busy notice after 0 milliseconds makes the history speak at once, so the test need not sit
    // through the usual delay.
    PracticeHistory history(File(), notices.Listener(),
                            {.busyNotice = std::chrono::milliseconds(0)});
    // Being locked out is not being unavailable: the history accepts sessions and notes while it
    // waits for the file.
    EXPECT_TRUE(history.Available());
    EXPECT_TRUE(SetAsideFiles().empty());
    // Said once: busy, and nothing lost.
    ASSERT_EQ(notices.said.size(), 1u);
    EXPECT_EQ(notices.said[0].kind, HistoryNoticeKind::Busy);
    // What is played meanwhile waits in memory.
    const std::int64_t id = history.BeginSession({.startedMs = kStart + kDay});
    for (const auto& [event, stats] : ScaleNotes(16))
        history.RecordNote(id, event, stats, kStart + kDay + 20'000);
    // Asks for a write while the file is still held. The attempt must fail without dropping
    // anything or giving a second notice.
    history.WritePending();
    // One write for the new session and sixteen for its notes. The session's id was handed out
    // before it reached the file, and must still name it when the notes are read below.
    EXPECT_EQ(history.PendingWrites(), 17u);

    holder.Release();
    ASSERT_TRUE(WaitUntilWritten(history, std::chrono::seconds(30)));
    EXPECT_EQ(history.Notes(earlier).size(), 2u);
    EXPECT_EQ(history.Notes(id).size(), 16u);
    EXPECT_EQ(history.Sessions(0, kStart + 2 * kDay).size(), 2u);
    EXPECT_EQ(notices.said.size(), 1u);
    EXPECT_TRUE(SetAsideFiles().empty());
}

// A lock of a few seconds in the middle of a run once turned the history off until the next
// start: none of the notes played meanwhile, or after, were kept.
TEST_F(PracticeHistoryTest, ALockDuringARunDelaysTheNotesAndLosesNone) {
    Notices notices;
    PracticeHistory history(File(), notices.Listener());
    const std::int64_t id = history.BeginSession({.startedMs = kStart});
    // Made beforehand as one list, so that the notes played before, during and after the lock are
    // one sequence to compare with at the end.
    const auto notes = ScaleNotes(24);
    for (int i = 0; i < 8; ++i)
        history.RecordNote(id, notes[i].first, notes[i].second, kStart + i);
    // Without a lock nothing stays queued, so what is counted below was held up by the holder
    // alone.
    EXPECT_EQ(history.PendingWrites(), 0u);
    {
        FileHolder holder(File(), FileHolder::kWriting);
        for (int i = 8; i < 16; ++i)
            history.RecordNote(id, notes[i].first, notes[i].second, kStart + i);
        history.RecordTrainingRun({kStart + 100, kKeyD, "seven", 1.5, {{41, 1}}});
        history.WritePending();
        // Eight notes and one training run. Different kinds of record wait in the same queue.
        EXPECT_EQ(history.PendingWrites(), 9u);
        EXPECT_TRUE(history.Available());
        holder.Release();
    }
    // These notes may arrive while earlier ones are still queued. They have to line up behind
    // them, or the order checked below would break.
    for (int i = 16; i < 24; ++i)
        history.RecordNote(id, notes[i].first, notes[i].second, kStart + i);
    ASSERT_TRUE(WaitUntilWritten(history, std::chrono::seconds(30)));
    // In the order they were played.
    const std::vector<StoredNote> kept = history.Notes(id);
    ASSERT_EQ(kept.size(), 24u);
    for (int i = 0; i < 24; ++i)
        EXPECT_DOUBLE_EQ(kept[i].event.startSeconds, notes[i].first.startSeconds) << i;
    EXPECT_EQ(history.TrainingRuns(0, kStart + 1000).size(), 1u);
    // The end is the time of the last of the 24 notes. The training run's later time, kStart +
    // 100, does not move it.
    EXPECT_EQ(history.Sessions(0, kStart + 1).at(0).endedMs, kStart + 23);
    // No busyNotice is given in this test, so the default applies, and a lock this short passes
    // without a word.
    EXPECT_TRUE(notices.said.empty());
}

// One of the racers: opens the history and keeps a session of notes, running the event loop as
// the window does, then says its session and whether anything was left unwritten.
int RunRacer(const char* path, int notes) {
    // Notices are counted, not shown: the count goes to the parent as the third field, where
    // anything but 0 is a failure.
    int said = 0;
    {
        PracticeHistory history(path, [&](const HistoryNotice&) { ++said; });
        const std::int64_t id = history.BeginSession({.startedMs = kStart});
        ScalePractice practice;
        for (int i = 0; i < notes; ++i) {
            const auto [event, stats] = practice.Next();
            history.RecordNote(id, event, stats, kStart + i);
            // Gives the event loop a turn after each note, so that writes held back by the other
            // racer get their chance while playing goes on.
            QCoreApplication::processEvents();
        }
        const bool written = WaitUntilWritten(history, std::chrono::seconds(20));
        // The parent splits this line at the spaces and expects exactly three fields, so nothing
        // else may be printed to stdout by a racer.
        std::printf("%lld %d %d\n", static_cast<long long>(id), written ? 1 : 0, said);
    }
    return 0;
}

// Two windows started together on a first run both made the tables at once: one kept no
// practice and said the history could not be opened, in half the trials.
TEST_F(PracticeHistoryTest, TwoProgramsStartingANewHistoryTogetherBothKeepEveryNote) {
    constexpr int kNotes = 40;
    // A race does not show itself at each try, so it is repeated, with a new file each time
    // because the contest is over who creates the tables.
    for (int trial = 0; trial < 10; ++trial) {
        SCOPED_TRACE("trial " + std::to_string(trial));
        const fs::path path = File(("race-" + std::to_string(trial) + ".sqlite").c_str());
        std::array<QProcess, 2> racers;
        // Both are started before either is waited for; waiting inside this loop would run them
        // one after the other.
        for (QProcess& racer : racers)
            racer.start(
                QCoreApplication::applicationFilePath(),
                {kRacerArgument, QString::fromStdString(path.string()), QString::number(kNotes)});
        std::vector<std::int64_t> sessions;
        for (QProcess& racer : racers) {
            ASSERT_TRUE(racer.waitForFinished(60'000));
            const QList<QByteArray> fields = racer.readAllStandardOutput().trimmed().split(' ');
            // Stops here if a racer died or printed something else, since the fields are read by
            // index below.
            ASSERT_EQ(fields.size(), 3);
            sessions.push_back(fields[0].toLongLong());
            EXPECT_EQ(fields[1], "1") << "writes left unwritten";
            EXPECT_EQ(fields[2], "0") << "a notice was given";
        }
        PracticeHistory history(path, {});
        // Two sessions and, below, forty notes under each printed id. Had both racers been given
        // the same id, one session would hold the notes of both.
        EXPECT_EQ(history.Sessions(0, kStart + 1).size(), 2u);
        for (const std::int64_t id : sessions)
            EXPECT_EQ(history.Notes(id).size(), static_cast<std::size_t>(kNotes));
        EXPECT_TRUE(SetAsideFiles().empty());
    }
}

// The writer the kill test kills: one session, a note per transaction, each committed note
// said on stdout.
int RunWriter(const char* path) {
    PracticeHistory history(path, {});
    if (!history.Available())
        return 1;
    const std::int64_t id = history.BeginSession({.startedMs = kStart});
    ScalePractice practice;
    // The limit is far beyond the 449 notes the test may wait for, so the writer is still writing
    // when it is killed.
    for (int committed = 0; committed < 1'000'000;) {
        const auto [event, stats] = practice.Next();
        history.RecordNote(id, event, stats, kStart + committed);
        // The count goes up and is printed once RecordNote has returned, so the number never runs
        // ahead of what was written.
        std::printf("%lld %d\n", static_cast<long long>(id), ++committed);
        // Output to a pipe is collected in a buffer. Without the flush the parent would see the
        // counts late, and the kill would lose those still in it.
        std::fflush(stdout);
    }
    return 0;
}

// Four writers in turn use the same file, and each is killed with SIGKILL, which leaves no chance
// to close or tidy up. After each kill the file must open without a notice and hold at least the
// notes reported so far, in the sessions of the earlier rounds too.
TEST_F(PracticeHistoryTest, AWriterKilledMidTransactionLosesNothingItCommitted) {
    std::mt19937 random(11);
    std::map<std::int64_t, int> committedBySession;
    for (int round = 0; round < 4; ++round) {
        QProcess writer;
        writer.start(QCoreApplication::applicationFilePath(),
                     {kWriterArgument, QString::fromStdString(File().string())});
        ASSERT_TRUE(writer.waitForStarted());
        // Between 50 and 449 notes. The fixed seed repeats the same counts at each run, though the
        // exact moment of the kill still varies.
        const int killAfter = 50 + static_cast<int>(random() % 400);
        std::int64_t session = 0;
        int committed = 0;
        QByteArray pending;
        while (committed < killAfter) {
            ASSERT_TRUE(writer.waitForReadyRead(10'000)) << "round " << round;
            pending += writer.readAllStandardOutput();
            // Output arrives in pieces that may end in the middle of a line. Whole lines are taken
            // off the front and the rest waits for the next piece: from "3 51\n3 5" the count 51
            // is read and "3 5" is kept.
            for (qsizetype end; (end = pending.indexOf('\n')) >= 0; pending.remove(0, end + 1)) {
                const QList<QByteArray> fields = pending.left(end).split(' ');
                session = fields[0].toLongLong();
                committed = fields[1].toInt();
            }
        }
        ::kill(static_cast<pid_t>(writer.processId()), SIGKILL);
        // Waits until the process is really gone, and its locks with it, before the file is opened
        // again.
        writer.waitForFinished();
        // This can be more than killAfter, as the last piece of output is read to its end. It is
        // the highest count the writer was seen to report.
        committedBySession[session] = committed;

        Notices notices;
        PracticeHistory history(File(), notices.Listener());
        ASSERT_TRUE(history.Available()) << "round " << round;
        EXPECT_TRUE(notices.said.empty()) << "round " << round;
        EXPECT_TRUE(SetAsideFiles().empty());
        const auto sessions = history.Sessions(0, kStart + 1);
        // One session for each round so far: the history opened here for checking adds none, and
        // the kill loses none.
        ASSERT_EQ(sessions.size(), committedBySession.size());
        for (const auto& [id, count] : committedBySession) {
            // Every note said committed is there (the writer may have got further unread).
            const auto notes = history.Notes(id);
            EXPECT_GE(notes.size(), static_cast<std::size_t>(count)) << "session " << id;
        }
    }
    // The histories of the loop are closed by now, so the check sees the file as the four killed
    // writers and their reopenings left it.
    RawFile raw(File());
    EXPECT_EQ(raw.Value("PRAGMA integrity_check").toString(), "ok");
}

// An absolute data folder is used as given. A relative or missing one falls back to .local/share
// under the home folder, and with neither there is no path at all, which callers must be ready
// for.
TEST(HistoryPath, FollowsXdgDataHome) {
    EXPECT_EQ(HistoryPath("/data", "/home/me"), fs::path("/data/Quillark/Tonvara/practice.sqlite"));
    EXPECT_EQ(HistoryPath("relative", "/home/me"),
              fs::path("/home/me/.local/share/Quillark/Tonvara/practice.sqlite"));
    EXPECT_EQ(HistoryPath(nullptr, "/home/me"),
              fs::path("/home/me/.local/share/Quillark/Tonvara/practice.sqlite"));
    EXPECT_FALSE(HistoryPath(nullptr, nullptr));
}

}  // namespace
}  // namespace tonvara

// The application object comes first, because QProcess, the event loop and the SQL drivers depend
// on it. The child modes are handled before googletest reads the arguments, and an exact argument
// count keeps an ordinary test run from entering them.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc == 3 && std::string(argv[1]) == tonvara::kWriterArgument)
        return tonvara::RunWriter(argv[2]);
    if (argc == 4 && std::string(argv[1]) == tonvara::kRacerArgument)
        return tonvara::RunRacer(argv[2], std::atoi(argv[3]));
    testing::InitGoogleTest(&argc, argv);
    return tonvara::test::RunAllTestsReportingSkips();
}
