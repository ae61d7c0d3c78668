// The reads of the practice history: what the file holds now. A file busy in another
// program reads as nothing for the moment.
#include <algorithm>

#include "history/practice_history.h"
#include "history/profile_record.h"
#include "history_sql.h"

namespace tonvara {

// The window is half-open and tests the start alone: a session begun before fromMs is left out
// even if it ran on past it, and two adjoining windows never return the same session twice.
std::vector<StoredSession> PracticeHistory::Sessions(std::int64_t fromMs, std::int64_t toMs) {
    std::vector<StoredSession> sessions;
    // While the file is still being opened the answer is empty too; a read neither waits nor tries
    // to open it. Writes still queued behind a busy file do not show in the result either.
    if (state_ != State::Open)
        return sessions;
    QSqlQuery query(HistoryDatabase(QString::fromStdString(connection_)));
    // Must be set before the statement runs. The rows are walked once from first to last, so Qt
    // need not cache them.
    query.setForwardOnly(true);
    if (!RunStatement(query,
                      "SELECT id, started, ended, key, a4, profile, tuning, source, played_along "
                      "FROM sessions WHERE started >= ? AND started < ? ORDER BY started, id",
                      {qint64(fromMs), qint64(toMs)})) {
        // A busy file leaves the history open, and a later call can succeed. Any other error goes
        // through Fail, which turns the history off and drops the queued writes, so a failing read
        // also ends the recording.
        ReadFailed(IsBusyError(query.lastError()), query.lastError().text().toStdString());
        return sessions;
    }
    while (query.next()) {
        StoredSession s;
        s.id = query.value(0).toLongLong();
        s.record.startedMs = query.value(1).toLongLong();
        // Equal to the start until the first RecordNote or Touch moves it, since BeginSession
        // writes the start into both columns.
        s.endedMs = query.value(2).toLongLong();
        // The profile comes back from its stored name only, so it says which profile was used but
        // does not carry the offsets.
        s.record.setup = {.reference = {query.value(4).toDouble(), MusicKey(query.value(3).toInt()),
                                        ProfileOfRecord(query.value(5).toString().toStdString())},
                          .tuning = query.value(6).toInt(),
                          .source = SourceOf(query.value(7).toString()),
                          .playedAlong = query.value(8).toString().toStdString()};
        sessions.push_back(std::move(s));
    }
    return sessions;
}

// The window applies to the start of the session a degree belongs to. Rows of one session come
// together, ordered by tonic octave and then step, so callers can group them by comparing
// neighbouring session ids.
std::vector<StoredDegree> PracticeHistory::Degrees(std::int64_t fromMs, std::int64_t toMs) {
    std::vector<StoredDegree> degrees;
    if (state_ != State::Open)
        return degrees;
    QSqlQuery query(HistoryDatabase(QString::fromStdString(connection_)));
    query.setForwardOnly(true);
    if (!RunStatement(query,
                      "SELECT d.session, d.step, d.tonic_octave, d.count, d.seconds, d.readings, "
                      "d.mean_cents, d.sd_cents, d.trend_cents_per_minute, d.histogram "
                      "FROM degrees d JOIN sessions s ON s.id = d.session "
                      "WHERE s.started >= ? AND s.started < ? "
                      "ORDER BY s.started, s.id, d.tonic_octave, d.step",
                      {qint64(fromMs), qint64(toMs)})) {
        ReadFailed(IsBusyError(query.lastError()), query.lastError().text().toStdString());
        return degrees;
    }
    while (query.next()) {
        StoredDegree d;
        d.session = query.value(0).toLongLong();
        // A step out of range (a file edited by hand) is brought into it.
        d.slot = {std::clamp(query.value(1).toInt(), 0, 11), query.value(2).toInt()};
        d.count = query.value(3).toInt();
        d.seconds = query.value(4).toDouble();
        d.readings = query.value(5).toLongLong();
        d.equalMeanCents = query.value(6).toDouble();
        d.sdCents = query.value(7).toDouble();
        d.trendCentsPerMinute = query.value(8).toDouble();
        d.histogram = HistogramOf(query.value(9).toByteArray());
        degrees.push_back(d);
    }
    return degrees;
}

// The join gives one row per note with the run's columns repeated: a run of three notes arrives as
// three rows, the first of which also creates the run. The LEFT JOIN keeps a run without notes, as
// a single row whose note columns are null.
std::vector<StoredTrainingRun> PracticeHistory::TrainingRuns(std::int64_t fromMs,
                                                             std::int64_t toMs) {
    std::vector<StoredTrainingRun> runs;
    if (state_ != State::Open)
        return runs;
    QSqlQuery query(HistoryDatabase(QString::fromStdString(connection_)));
    query.setForwardOnly(true);
    if (!RunStatement(query,
                      "SELECT r.id, r.started, r.key, r.scale, r.average_cents, n.note, n.cents "
                      "FROM training_runs r LEFT JOIN training_notes n ON n.run = r.id "
                      "WHERE r.started >= ? AND r.started < ? ORDER BY r.started, r.id, n.position",
                      {qint64(fromMs), qint64(toMs)})) {
        ReadFailed(IsBusyError(query.lastError()), query.lastError().text().toStdString());
        return runs;
    }
    while (query.next()) {
        const qint64 id = query.value(0).toLongLong();
        // Comparing with the last run alone is enough because the ORDER BY keeps the rows of a run
        // adjacent. Without r.id in it, two runs with the same start could interleave and be split
        // into several entries.
        if (runs.empty() || runs.back().id != id) {
            StoredTrainingRun run;
            run.id = id;
            run.record.startedMs = query.value(1).toLongLong();
            run.record.key = MusicKey(query.value(2).toInt());
            run.record.scale = query.value(3).toString().toStdString();
            // Null means that no average was stored, which must stay distinct from an average of 0
            // cents.
            if (!query.value(4).isNull())
                run.record.averageCents = query.value(4).toDouble();
            runs.push_back(std::move(run));
        }
        // A null note is the LEFT JOIN's filler row for a run without notes, not a note to add.
        if (!query.value(5).isNull()) {
            TrainingNoteScore score{query.value(5).toInt(), std::nullopt};
            if (!query.value(6).isNull())
                score.cents = query.value(6).toInt();
            runs.back().record.notes.push_back(score);
        }
    }
    return runs;
}

// Notes come in the order they were inserted, by rowid. The source is stored once per session, so
// the join fetches it and every event of the result gets the same one.
std::vector<StoredNote> PracticeHistory::Notes(std::int64_t session) {
    std::vector<StoredNote> notes;
    if (state_ != State::Open)
        return notes;
    QSqlQuery query(HistoryDatabase(QString::fromStdString(connection_)));
    query.setForwardOnly(true);
    if (!RunStatement(
            query,
            "SELECT n.start_seconds, n.seconds, n.note, n.step, n.tonic_octave, n.mean_cents, "
            "n.vibrato_cents, s.source FROM notes n JOIN sessions s ON s.id = n.session "
            "WHERE n.session = ? ORDER BY n.rowid",
            {qint64(session)})) {
        ReadFailed(IsBusyError(query.lastError()), query.lastError().text().toStdString());
        return notes;
    }
    while (query.next()) {
        StoredNote n;
        n.session = session;
        n.event.startSeconds = query.value(0).toDouble();
        n.event.seconds = query.value(1).toDouble();
        n.event.note = query.value(2).toInt();
        // Clamped as in Degrees: a stored step of 14 reads as 11, and one of -1 as 0.
        n.event.slot = {std::clamp(query.value(3).toInt(), 0, 11), query.value(4).toInt()};
        n.event.equalCents = query.value(5).toDouble();
        n.event.vibratoWidthCents = query.value(6).toDouble();
        n.event.source = SourceOf(query.value(7).toString());
        notes.push_back(n);
    }
    return notes;
}

// The inner join lists only pieces that have at least one run, the most recently played first. The
// figures per piece are its number of runs and the start of its latest.
std::vector<StoredPiece> PracticeHistory::Pieces() {
    std::vector<StoredPiece> pieces;
    if (state_ != State::Open)
        return pieces;
    QSqlQuery query(HistoryDatabase(QString::fromStdString(connection_)));
    query.setForwardOnly(true);
    if (!RunStatement(
            query,
            "SELECT p.path, p.title, COUNT(r.id), MAX(r.started) FROM pieces p "
            "JOIN piece_runs r ON r.piece = p.id GROUP BY p.id ORDER BY MAX(r.started) DESC",
            {})) {
        ReadFailed(IsBusyError(query.lastError()), query.lastError().text().toStdString());
        return pieces;
    }
    while (query.next()) {
        pieces.push_back({query.value(0).toString().toStdString(),
                          query.value(1).toString().toStdString(), query.value(2).toInt(),
                          query.value(3).toLongLong()});
    }
    return pieces;
}

// Finds runs by the exact path text they were recorded under. As in TrainingRuns, the rows are one
// per note, ordered so that a run's rows are adjacent and its notes follow their position.
std::vector<StoredPieceRun> PracticeHistory::PieceRuns(const std::string& path, std::int64_t fromMs,
                                                       std::int64_t toMs) {
    std::vector<StoredPieceRun> runs;
    if (state_ != State::Open)
        return runs;
    QSqlQuery query(HistoryDatabase(QString::fromStdString(connection_)));
    query.setForwardOnly(true);
    if (!RunStatement(
            query,
            "SELECT r.id, p.title, r.started, r.tempo_percent, r.mode, r.key, r.a4, r.profile, "
            "r.first_bar, r.last_bar, r.extra_notes, n.bar, n.note, n.verdict, n.cents, "
            "n.onset_seconds, n.lag_seconds FROM piece_runs r JOIN pieces p ON p.id = r.piece "
            "LEFT JOIN piece_notes n ON n.run = r.id "
            "WHERE p.path = ? AND r.started >= ? AND r.started < ? "
            "ORDER BY r.started, r.id, n.position",
            {QString::fromStdString(path), qint64(fromMs), qint64(toMs)})) {
        ReadFailed(IsBusyError(query.lastError()), query.lastError().text().toStdString());
        return runs;
    }
    // Reads from whatever row the query stands on, as it captures the query by reference. A null
    // column becomes an empty optional, so a missing figure is not taken for 0.0.
    const auto optional = [&](int column) {
        return query.value(column).isNull() ? std::nullopt
                                            : std::optional(query.value(column).toDouble());
    };
    while (query.next()) {
        const qint64 id = query.value(0).toLongLong();
        if (runs.empty() || runs.back().id != id) {
            StoredPieceRun run;
            run.id = id;
            PieceRunRecord& r = run.record;
            r.path = path;
            // The title belongs to the piece, not to the run: RecordPieceRun overwrites it each
            // time, so older runs show the latest title as well.
            r.title = query.value(1).toString().toStdString();
            r.startedMs = query.value(2).toLongLong();
            r.tempoPercent = query.value(3).toInt();
            r.mode = query.value(4).toString().toStdString();
            r.key = MusicKey(query.value(5).toInt());
            r.freqOfA4 = query.value(6).toDouble();
            r.profile = query.value(7).toString().toStdString();
            r.firstBar = query.value(8).toInt();
            r.lastBar = query.value(9).toInt();
            r.extraNotes = query.value(10).toInt();
            runs.push_back(std::move(run));
        }
        // A null bar marks the filler row of a run without notes; the run itself has already been
        // added above.
        if (!query.value(11).isNull()) {
            runs.back().record.notes.push_back({query.value(11).toInt(), query.value(12).toInt(),
                                                query.value(13).toString().toStdString(),
                                                optional(14), optional(15), optional(16)});
        }
    }
    return runs;
}

}  // namespace tonvara
