// The writes of the practice history, each one function queued whole (history/
// history_transaction.h): the values are taken when it is queued, so the write is the same
// however long the file stays busy.
#include <random>

#include "history/practice_history.h"
#include "history/profile_record.h"
#include "history_sql.h"

namespace tonvara {
namespace {

// Session ids are the start in milliseconds with 20 random bits below: in order of their
// start, known before their row is written, and apart in two programs that start sessions in
// the same millisecond.
constexpr int kRandomIdBits = 20;

// The shift leaves the low 20 bits for the random part: a start of 1000 ms gives 1048576000 plus a
// number from 0 to 1048575. The result is never 0, which BeginSession uses for no session.
std::int64_t NewSessionId(std::int64_t startedMs) {
    std::random_device random;
    const std::int64_t low = static_cast<std::int64_t>(random() & ((1u << kRandomIdBits) - 1));
    constexpr std::int64_t kLatest = INT64_MAX >> kRandomIdBits;
    // Starts that are not positive or would overflow the shift get bit 62 and random bits instead.
    // Such an id is still positive, but says nothing about the order of starts.
    if (startedMs <= 0 || startedMs > kLatest)
        return (std::int64_t{1} << 62) | (std::int64_t{random()} << 20) | low;
    return (startedMs << kRandomIdBits) | low;
}

// An invalid QVariant is bound as SQL NULL, which PieceRuns reads back as an empty optional.
QVariant Optional(const std::optional<double>& value) {
    return value ? QVariant(*value) : QVariant();
}

}  // namespace

// Returns the id at once, though the row may still be waiting behind a busy file. The queue runs
// in order, so the session's row is written before any note queued with that id. When the history
// is unavailable the id is 0, which RecordNote and Touch ignore.
std::int64_t PracticeHistory::BeginSession(const SessionRecord& r) {
    if (!Available())
        return 0;
    const std::int64_t id = NewSessionId(r.startedMs);
    const DegreeReference& reference = r.setup.reference;
    Write([id, started = qint64(r.startedMs), key = reference.Key().Tonic(),
           a4 = reference.FreqOfA4(),
           profile = QString::fromStdString(ProfileRecordName(reference.Profile())),
           tuning = r.setup.tuning, source = FromUtf8(SourceName(r.setup.source)),
           along = FromUtf8(r.setup.playedAlong)](HistoryTransaction& t) {
        return t.Run(
            "INSERT INTO sessions (id, started, ended, key, a4, profile, tuning, source, "
            "played_along) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
            {qint64(id), started, started, key, a4, profile, tuning, source, along});
    });
    return id;
}

void PracticeHistory::RecordNote(std::int64_t session, const NoteEvent& e,
                                 const DegreeStatistics& d, std::int64_t nowMs) {
    if (session == 0)
        return;
    // The statistics are copied out here and not read inside the lambda, because d may have
    // changed by the time a delayed write runs.
    Write([session = qint64(session), e, count = d.Count(), seconds = d.Seconds(),
           readings = qint64(d.Readings()), mean = d.MeanCents(), sd = d.SdCents(),
           trend = d.TrendCentsPerMinute(), histogram = HistogramBytes(d.Histogram()),
           now = qint64(nowMs)](HistoryTransaction& t) {
        // The note, its degree's figures and the session's end go in together: the first statement
        // that fails stops the chain, and Attempt rolls back what went before. The degree row is
        // replaced whole, not added to.
        return t.Run(
                   "INSERT INTO notes (session, start_seconds, seconds, note, step, "
                   "tonic_octave, mean_cents, vibrato_cents) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
                   {session, e.startSeconds, e.seconds, e.note, e.slot.step, e.slot.tonicOctave,
                    e.equalCents, e.vibratoWidthCents}) &&
               t.Run(
                   "INSERT OR REPLACE INTO degrees (session, step, tonic_octave, count, "
                   "seconds, readings, mean_cents, sd_cents, trend_cents_per_minute, "
                   "histogram) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                   {session, e.slot.step, e.slot.tonicOctave, count, seconds, readings, mean, sd,
                    trend, histogram}) &&
               t.Run("UPDATE sessions SET ended = ? WHERE id = ?", {now, session});
    });
}

void PracticeHistory::Touch(std::int64_t session, std::int64_t nowMs) {
    if (session == 0)
        return;
    Write([session = qint64(session), now = qint64(nowMs)](HistoryTransaction& t) {
        return t.Run("UPDATE sessions SET ended = ? WHERE id = ?", {now, session});
    });
}

// The whole run is copied into the write, so the caller may discard its own at once. If any note
// fails to insert, the run's row is rolled back with it.
void PracticeHistory::RecordTrainingRun(const TrainingRunRecord& run) {
    Write([run](HistoryTransaction& t) {
        const QVariant average = run.averageCents ? QVariant(*run.averageCents) : QVariant();
        if (!t.Run("INSERT INTO training_runs (started, key, scale, average_cents) "
                   "VALUES (?, ?, ?, ?)",
                   {qint64(run.startedMs), run.key.Tonic(), QString::fromStdString(run.scale),
                    average}))
            return false;
        // Taken before the notes go in, since each insert changes the last id.
        const qint64 id = t.LastInsertId();
        for (std::size_t i = 0; i < run.notes.size(); ++i) {
            const TrainingNoteScore& n = run.notes[i];
            if (!t.Run("INSERT INTO training_notes (run, position, note, cents) "
                       "VALUES (?, ?, ?, ?)",
                       {id, int(i), n.note, n.cents ? QVariant(*n.cents) : QVariant()}))
                return false;
        }
        return true;
    });
}

void PracticeHistory::RecordPieceRun(const PieceRunRecord& run) {
    Write([run](HistoryTransaction& t) {
        const QString path = QString::fromStdString(run.path);
        // A known path keeps its row and id, so earlier runs stay attached, and only the title
        // changes. The id is then selected by path because an upsert that ends as an update does
        // not set the last insert id.
        if (!t.Run("INSERT INTO pieces (path, title) VALUES (?, ?) ON CONFLICT (path) DO "
                   "UPDATE SET title = excluded.title",
                   {path, QString::fromStdString(run.title)}) ||
            !t.Run("SELECT id FROM pieces WHERE path = ?", {path}) || !t.Next())
            return false;
        const qint64 piece = t.Value(0).toLongLong();
        if (!t.Run(
                "INSERT INTO piece_runs (piece, started, tempo_percent, mode, key, a4, "
                "profile, first_bar, last_bar, extra_notes) "
                "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                {piece, qint64(run.startedMs), run.tempoPercent, QString::fromStdString(run.mode),
                 run.key.Tonic(), run.freqOfA4, QString::fromStdString(run.profile), run.firstBar,
                 run.lastBar, run.extraNotes}))
            return false;
        const qint64 id = t.LastInsertId();
        // The index is stored as the position, which is what PieceRuns sorts by to restore the
        // order of the notes.
        for (std::size_t i = 0; i < run.notes.size(); ++i) {
            const PieceNoteResult& n = run.notes[i];
            if (!t.Run("INSERT INTO piece_notes (run, position, bar, note, verdict, cents, "
                       "onset_seconds, lag_seconds) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
                       {id, int(i), n.bar, n.note, QString::fromStdString(n.verdict),
                        Optional(n.cents), Optional(n.onsetSeconds), Optional(n.lagSeconds)}))
                return false;
        }
        return true;
    });
}

// The deletion takes its turn in the queue: writes queued earlier are made first and then deleted,
// later ones survive it. On a busy file it may still be pending when this returns.
bool PracticeHistory::Reset() {
    if (!Available())
        return false;
    Write([](HistoryTransaction& t) {
        // Rows that refer to others go before those they refer to, as Prepare turns foreign keys
        // on: notes before sessions, piece_notes before piece_runs before pieces.
        for (const char* table : {"notes", "degrees", "sessions", "training_notes", "training_runs",
                                  "piece_notes", "piece_runs", "pieces"}) {
            if (!t.Run((std::string("DELETE FROM ") + table).c_str()))
                return false;
        }
        return true;
    });
    return Available();
}

}  // namespace tonvara
