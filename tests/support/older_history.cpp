/*
 * Creates an SQLite history with fixed contents through a Qt connection of its own.
 * WriteFourthVersionHistory opens the file and hands it to Write, which makes the tables, then
 * each session's rows, then the training run, and sets the version number last. All but the
 * journal mode goes through Run, and the first failure ends the work. No transaction spans the
 * steps, so a failed call can leave a partly filled file.
 */
#include "tests/support/older_history.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <cstdio>

#include "music/pitch_class.h"
#include "practice/degree_statistics.h"

namespace tonvara::test {
namespace {

// Run in this order, each index after its table. The INSERTs in Write name no columns, so the
// number and order of columns here must match their values. The three tables for pieces are
// created but stay empty.
constexpr const char* kTables[] = {
    "CREATE TABLE sessions (id INTEGER PRIMARY KEY, started INTEGER NOT NULL, "
    "ended INTEGER NOT NULL, key INTEGER NOT NULL, a4 REAL NOT NULL, profile TEXT "
    "NOT NULL, tuning INTEGER NOT NULL, source TEXT NOT NULL, played_along TEXT NOT "
    "NULL DEFAULT '')",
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
    "CREATE TABLE pieces (id INTEGER PRIMARY KEY, path TEXT NOT NULL UNIQUE, "
    "title TEXT NOT NULL)",
    "CREATE TABLE piece_runs (id INTEGER PRIMARY KEY, piece INTEGER NOT NULL "
    "REFERENCES pieces(id) ON DELETE CASCADE, started INTEGER NOT NULL, tempo_percent "
    "INTEGER NOT NULL, mode TEXT NOT NULL, key INTEGER NOT NULL, a4 REAL NOT NULL, "
    "profile TEXT NOT NULL, first_bar INTEGER NOT NULL, last_bar INTEGER NOT NULL, "
    "extra_notes INTEGER NOT NULL)",
    "CREATE TABLE piece_notes (run INTEGER NOT NULL REFERENCES piece_runs(id) ON "
    "DELETE CASCADE, position INTEGER NOT NULL, bar INTEGER NOT NULL, note INTEGER "
    "NOT NULL, verdict TEXT NOT NULL, cents REAL, onset_seconds REAL, lag_seconds "
    "REAL, PRIMARY KEY (run, position))",
    "CREATE INDEX piece_runs_by_piece ON piece_runs (piece, started)",
};

// Prepares the statement, binds `values` to its question marks from left to right and executes it.
// Either failure prints the statement with the database's message. The same query object serves
// call after call, each prepare replacing the statement before.
bool Run(QSqlQuery& query, const QString& statement, const QVariantList& values = {}) {
    if (!query.prepare(statement)) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(statement),
                     qPrintable(query.lastError().text()));
        return false;
    }
    for (const QVariant& value : values)
        query.addBindValue(value);
    if (!query.exec()) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(statement),
                     qPrintable(query.lastError().text()));
        return false;
    }
    return true;
}

bool Write(QSqlDatabase& db, const std::vector<OlderSession>& sessions, std::int64_t startMs) {
    QSqlQuery query(db);
    // WAL mode is recorded in the database file itself, so whoever opens it later finds it in that
    // mode.
    if (!query.exec("PRAGMA journal_mode = WAL"))
        return false;
    for (const char* table : kTables) {
        if (!Run(query, table))
            return false;
    }
    // Four bytes for each bin, all zero but one: a 3 in the first byte makes a little-endian count
    // of 3, matching the readings column of the degrees row.
    QByteArray histogram(4 * kHistogramBins, '\0');
    histogram[4 * DegreeStatistics::BinOf(-12.0)] = 3;
    for (const OlderSession& s : sessions) {
        // Milliseconds: id 2 starts at startMs + 120000, and each session ends 5 s after it
        // starts. The id is the table's primary key, so two sessions with the same id make the
        // insert fail.
        const qint64 started = startMs + s.id * 60'000;
        const int key = s.key.Tonic();
        // The major third lies four semitones above the tonic: from D4 that is F#4.
        const int note = NoteIndexOf(key, 4) + 4;
        if (!Run(query, "INSERT INTO sessions VALUES (?, ?, ?, ?, 440, ?, 0, 'microphone', '')",
                 {qint64(s.id), started, started + 5000, key, QString::fromStdString(s.profile)}))
            return false;
        // Two notes of 0.8 s at -12 cents. The degrees row below repeats their sums, count 2 and
        // 1.6 s, so the two inserts must be changed together.
        for (const double start : {100.5, 102.0}) {
            if (!Run(query, "INSERT INTO notes VALUES (?, ?, 0.8, ?, 4, 4, -12.0, 6.0)",
                     {qint64(s.id), start, note}))
                return false;
        }
        if (!Run(query, "INSERT INTO degrees VALUES (?, 4, 4, 2, 1.6, 3, -12.0, 1.5, 0.25, ?)",
                 {qint64(s.id), histogram}))
            return false;
    }
    return Run(query, "INSERT INTO training_runs VALUES (3, ?, 2, 'seven', -4.0)",
               {qint64(startMs)}) &&
           Run(query, "INSERT INTO training_notes VALUES (3, 0, 41, -4)") &&
           Run(query, QString("PRAGMA application_id = %1").arg(0x546F6E76)) &&
           Run(query, "PRAGMA user_version = 4");
}

}  // namespace

bool WriteFourthVersionHistory(const std::filesystem::path& path,
                               const std::vector<OlderSession>& sessions, std::int64_t startMs) {
    // A name of its own leaves the default connection alone. It is the same on each call, so calls
    // must not overlap.
    const QString connection = QStringLiteral("older-history");
    bool written = false;
    {
        // The inner block destroys `db` before removeDatabase, which Qt requires: a connection
        // still held by an object counts as in use.
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", connection);
        db.setDatabaseName(QString::fromStdString(path.string()));
        // Opening creates a missing file. If the file already has these tables, the first CREATE
        // TABLE fails and the result is false.
        written = db.open() && Write(db, sessions, startMs);
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);
    return written;
}

}  // namespace tonvara::test
