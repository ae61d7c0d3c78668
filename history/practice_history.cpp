#include "history/practice_history.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <algorithm>
#include <atomic>
#include <cstring>

#include "history/profile_record.h"
#include "history_schema.h"

namespace tonvara {
namespace {

constexpr char kDriver[] = "QSQLITE";
// Long enough for another instance's write to finish, short enough not to stall the window.
constexpr char kBusyTimeout[] = "PRAGMA busy_timeout = 250";

std::string Connection() {
    static std::atomic<int> next{0};
    return "tonvara-history-" + std::to_string(++next);
}

QString Q(const std::filesystem::path& path) {
    return QString::fromStdString(path.string());
}

QSqlDatabase Database(const std::string& connection) {
    return QSqlDatabase::database(QString::fromStdString(connection), false);
}

std::string ErrorOf(const QSqlQuery& query) {
    return query.lastError().text().toStdString();
}

QByteArray HistogramBytes(const std::array<std::uint32_t, kHistogramBins>& histogram) {
    QByteArray bytes;
    bytes.reserve(4 * kHistogramBins);
    for (const std::uint32_t count : histogram)
        for (int i = 0; i < 4; ++i)
            bytes.append(static_cast<char>((count >> (8 * i)) & 0xFF));
    return bytes;
}

// A histogram of any other length is read as empty.
std::array<std::uint32_t, kHistogramBins> HistogramOf(const QByteArray& bytes) {
    std::array<std::uint32_t, kHistogramBins> histogram{};
    if (bytes.size() != 4 * kHistogramBins)
        return histogram;
    for (int b = 0; b < kHistogramBins; ++b)
        for (int i = 0; i < 4; ++i)
            histogram[b] |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[4 * b + i]))
                            << (8 * i);
    return histogram;
}

PracticeSource SourceOf(const QString& name) {
    if (name == "file")
        return PracticeSource::File;
    if (name == "training")
        return PracticeSource::Training;
    return PracticeSource::Microphone;
}

QString FromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The statement, prepared and run with its values; false (and the query's error) on failure.
bool Run(QSqlQuery& query, const QString& sql, std::initializer_list<QVariant> values) {
    if (!query.prepare(sql))
        return false;
    for (const QVariant& value : values)
        query.addBindValue(value);
    return query.exec();
}

}  // namespace

PracticeHistory::PracticeHistory(std::filesystem::path path, NoticeListener notice)
    : path_(std::move(path)), notice_(std::move(notice)), connection_(Connection()) {
    available_ = Open();
}

PracticeHistory::~PracticeHistory() {
    Disconnect();
}

bool PracticeHistory::Connect() {
    QSqlDatabase db = QSqlDatabase::addDatabase(kDriver, QString::fromStdString(connection_));
    db.setDatabaseName(Q(path_));
    return db.open();
}

void PracticeHistory::Disconnect() {
    {
        QSqlDatabase db = Database(connection_);
        if (db.isValid())
            db.close();
    }
    QSqlDatabase::removeDatabase(QString::fromStdString(connection_));
}

PracticeHistory::FileState PracticeHistory::Inspect() {
    QSqlQuery query(Database(connection_));
    // Reading the schema is where SQLite first looks at the file and finds it is none of its.
    if (!query.exec("SELECT count(*) FROM sqlite_master") || !query.next())
        return FileState::Damaged;
    const int tables = query.value(0).toInt();
    if (!query.exec("PRAGMA application_id") || !query.next())
        return FileState::Damaged;
    const int applicationId = query.value(0).toInt();
    if (!query.exec("PRAGMA user_version") || !query.next())
        return FileState::Damaged;
    const int version = query.value(0).toInt();
    if (tables == 0 && applicationId == 0)
        return FileState::New;
    if (applicationId != kHistoryApplicationId)
        return FileState::Foreign;
    if (version > CurrentHistoryVersion())
        return FileState::Newer;
    if (!query.exec("PRAGMA quick_check") || !query.next() || query.value(0).toString() != "ok")
        return FileState::Damaged;
    return version < 1 ? FileState::Damaged : FileState::Ours;
}

bool PracticeHistory::Migrate(int from) {
    QSqlDatabase db = Database(connection_);
    QSqlQuery query(db);
    if (!db.transaction())
        return false;
    for (int version = from; version < CurrentHistoryVersion(); ++version) {
        for (const std::string_view statement : HistoryMigration(version)) {
            if (!query.exec(FromUtf8(statement))) {
                db.rollback();
                return false;
            }
        }
    }
    if (!query.exec(QString("PRAGMA application_id = %1").arg(kHistoryApplicationId)) ||
        !query.exec(QString("PRAGMA user_version = %1").arg(CurrentHistoryVersion())) ||
        !db.commit()) {
        db.rollback();
        return false;
    }
    return true;
}

bool PracticeHistory::SetAside(const std::string& detail) {
    Disconnect();
    const QString stamp = QDateTime::currentDateTime().toString("yyyy-MM-dd-HHmmss");
    const QString original = Q(path_);
    QString aside = original + "." + stamp + ".unreadable";
    for (int n = 2; QFile::exists(aside); ++n)
        aside = original + "." + stamp + "-" + QString::number(n) + ".unreadable";
    if (!QFile::rename(original, aside)) {
        Fail(HistoryNoticeKind::Unavailable, "cannot move it aside: " + detail);
        return false;
    }
    // The log and the shared memory of the old file belong to it, never to the new one.
    for (const char* suffix : {"-wal", "-shm"}) {
        if (QFile::exists(original + suffix))
            QFile::rename(original + suffix, aside + suffix);
    }
    if (notice_)
        notice_({HistoryNoticeKind::SetAside, path_.string(), aside.toStdString(), detail});
    return true;
}

bool PracticeHistory::Open() {
    if (!QDir().mkpath(Q(path_.parent_path()))) {
        Fail(HistoryNoticeKind::Unavailable, "cannot make its folder");
        return false;
    }
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (!Connect()) {
            Fail(HistoryNoticeKind::Unavailable,
                 Database(connection_).lastError().text().toStdString());
            return false;
        }
        const FileState state = Inspect();
        if (state == FileState::Newer) {
            Fail(HistoryNoticeKind::Newer, "");
            return false;
        }
        if (state == FileState::Damaged || state == FileState::Foreign) {
            if (attempt > 0 ||
                !SetAside(state == FileState::Foreign ? "another program's file" : "damaged"))
                return false;
            continue;
        }
        QSqlQuery query(Database(connection_));
        // WAL keeps every committed write through a kill; NORMAL syncs at checkpoints only,
        // which loses nothing to a killed program, only to a lost machine.
        if (!query.exec("PRAGMA journal_mode = WAL") || !query.next() ||
            query.value(0).toString().toLower() != "wal" ||
            !query.exec("PRAGMA synchronous = NORMAL") || !query.exec("PRAGMA foreign_keys = ON") ||
            !query.exec(kBusyTimeout)) {
            Fail(HistoryNoticeKind::Unavailable, ErrorOf(query));
            return false;
        }
        int version = 0;
        if (state == FileState::Ours) {
            if (!query.exec("PRAGMA user_version") || !query.next()) {
                Fail(HistoryNoticeKind::Unavailable, ErrorOf(query));
                return false;
            }
            version = query.value(0).toInt();
        }
        if (version < CurrentHistoryVersion() && !Migrate(version)) {
            Fail(HistoryNoticeKind::Unavailable,
                 Database(connection_).lastError().text().toStdString());
            return false;
        }
        return true;
    }
    return false;
}

void PracticeHistory::Fail(HistoryNoticeKind kind, const std::string& detail) {
    const bool wasAvailable = available_;
    available_ = false;
    // Said once: at opening, or at the first failure after it.
    if (notice_ && (wasAvailable || kind != HistoryNoticeKind::Failed))
        notice_({kind, path_.string(), "", detail});
}

std::int64_t PracticeHistory::BeginSession(const SessionRecord& r) {
    if (!available_)
        return 0;
    const DegreeReference& reference = r.setup.reference;
    QSqlQuery query(Database(connection_));
    if (!Run(query,
             "INSERT INTO sessions (started, ended, key, a4, profile, tuning, source, "
             "played_along) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
             {qint64(r.startedMs), qint64(r.startedMs), reference.Key(), reference.FreqOfA4(),
              QString::fromStdString(ProfileRecordName(reference.Profile())), r.setup.tuning,
              FromUtf8(SourceName(r.setup.source)), FromUtf8(r.setup.playedAlong)})) {
        Fail(HistoryNoticeKind::Failed, ErrorOf(query));
        return 0;
    }
    return query.lastInsertId().toLongLong();
}

void PracticeHistory::RecordNote(std::int64_t session, const NoteEvent& e,
                                 const DegreeStatistics& d, std::int64_t nowMs) {
    if (!available_ || session == 0)
        return;
    QSqlDatabase db = Database(connection_);
    QSqlQuery query(db);
    const bool done =
        db.transaction() &&
        Run(query,
            "INSERT INTO notes (session, start_seconds, seconds, note, step, tonic_octave, "
            "mean_cents, vibrato_cents) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
            {qint64(session), e.startSeconds, e.seconds, e.note, e.slot.step, e.slot.tonicOctave,
             e.meanCents, e.vibratoWidthCents}) &&
        Run(query,
            "INSERT OR REPLACE INTO degrees (session, step, tonic_octave, count, seconds, "
            "readings, mean_cents, sd_cents, trend_cents_per_minute, histogram) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
            {qint64(session), e.slot.step, e.slot.tonicOctave, d.Count(), d.Seconds(),
             qint64(d.Readings()), d.MeanCents(), d.SdCents(), d.TrendCentsPerMinute(),
             HistogramBytes(d.Histogram())}) &&
        Run(query, "UPDATE sessions SET ended = ? WHERE id = ?",
            {qint64(nowMs), qint64(session)}) &&
        db.commit();
    if (!done) {
        const std::string error =
            query.lastError().isValid() ? ErrorOf(query) : db.lastError().text().toStdString();
        db.rollback();
        Fail(HistoryNoticeKind::Failed, error);
    }
}

void PracticeHistory::Touch(std::int64_t session, std::int64_t nowMs) {
    if (!available_ || session == 0)
        return;
    QSqlQuery query(Database(connection_));
    if (!Run(query, "UPDATE sessions SET ended = ? WHERE id = ?", {qint64(nowMs), qint64(session)}))
        Fail(HistoryNoticeKind::Failed, ErrorOf(query));
}

void PracticeHistory::RecordTrainingRun(const TrainingRunRecord& run) {
    if (!available_)
        return;
    QSqlDatabase db = Database(connection_);
    QSqlQuery query(db);
    const QVariant average = run.averageCents ? QVariant(*run.averageCents) : QVariant();
    bool done = db.transaction() &&
                Run(query,
                    "INSERT INTO training_runs (started, key, scale, average_cents) "
                    "VALUES (?, ?, ?, ?)",
                    {qint64(run.startedMs), run.key, QString::fromStdString(run.scale), average});
    const qint64 id = done ? query.lastInsertId().toLongLong() : 0;
    for (std::size_t i = 0; done && i < run.notes.size(); ++i) {
        const TrainingNoteScore& n = run.notes[i];
        done = Run(query,
                   "INSERT INTO training_notes (run, position, note, cents) VALUES (?, ?, ?, ?)",
                   {id, int(i), n.note, n.cents ? QVariant(*n.cents) : QVariant()});
    }
    done = done && db.commit();
    if (!done) {
        const std::string error = ErrorOf(query);
        db.rollback();
        Fail(HistoryNoticeKind::Failed, error);
    }
}

void PracticeHistory::RecordPieceRun(const PieceRunRecord& run) {
    if (!available_)
        return;
    QSqlDatabase db = Database(connection_);
    QSqlQuery query(db);
    const QString path = QString::fromStdString(run.path);
    bool done = db.transaction() &&
                Run(query,
                    "INSERT INTO pieces (path, title) VALUES (?, ?) ON CONFLICT (path) DO UPDATE "
                    "SET title = excluded.title",
                    {path, QString::fromStdString(run.title)}) &&
                Run(query, "SELECT id FROM pieces WHERE path = ?", {path}) && query.next();
    const qint64 piece = done ? query.value(0).toLongLong() : 0;
    done = done &&
           Run(query,
               "INSERT INTO piece_runs (piece, started, tempo_percent, mode, key, a4, "
               "profile, first_bar, last_bar, extra_notes) "
               "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
               {piece, qint64(run.startedMs), run.tempoPercent, QString::fromStdString(run.mode),
                run.key, run.freqOfA4, QString::fromStdString(run.profile), run.firstBar,
                run.lastBar, run.extraNotes});
    const qint64 id = done ? query.lastInsertId().toLongLong() : 0;
    const auto optional = [](const std::optional<double>& value) {
        return value ? QVariant(*value) : QVariant();
    };
    for (std::size_t i = 0; done && i < run.notes.size(); ++i) {
        const PieceNoteResult& n = run.notes[i];
        done = Run(query,
                   "INSERT INTO piece_notes (run, position, bar, note, verdict, cents, "
                   "onset_seconds, lag_seconds) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
                   {id, int(i), n.bar, n.note, QString::fromStdString(n.verdict), optional(n.cents),
                    optional(n.onsetSeconds), optional(n.lagSeconds)});
    }
    done = done && db.commit();
    if (!done) {
        const std::string error = ErrorOf(query);
        db.rollback();
        Fail(HistoryNoticeKind::Failed, error);
    }
}

std::vector<StoredPiece> PracticeHistory::Pieces() {
    std::vector<StoredPiece> pieces;
    if (!available_)
        return pieces;
    QSqlQuery query(Database(connection_));
    query.setForwardOnly(true);
    if (!Run(query,
             "SELECT p.path, p.title, COUNT(r.id), MAX(r.started) FROM pieces p "
             "JOIN piece_runs r ON r.piece = p.id GROUP BY p.id ORDER BY MAX(r.started) DESC",
             {})) {
        Fail(HistoryNoticeKind::Failed, ErrorOf(query));
        return pieces;
    }
    while (query.next()) {
        pieces.push_back({query.value(0).toString().toStdString(),
                          query.value(1).toString().toStdString(), query.value(2).toInt(),
                          query.value(3).toLongLong()});
    }
    return pieces;
}

std::vector<StoredPieceRun> PracticeHistory::PieceRuns(const std::string& path, std::int64_t fromMs,
                                                       std::int64_t toMs) {
    std::vector<StoredPieceRun> runs;
    if (!available_)
        return runs;
    QSqlQuery query(Database(connection_));
    query.setForwardOnly(true);
    if (!Run(query,
             "SELECT r.id, p.title, r.started, r.tempo_percent, r.mode, r.key, r.a4, r.profile, "
             "r.first_bar, r.last_bar, r.extra_notes, n.bar, n.note, n.verdict, n.cents, "
             "n.onset_seconds, n.lag_seconds FROM piece_runs r JOIN pieces p ON p.id = r.piece "
             "LEFT JOIN piece_notes n ON n.run = r.id "
             "WHERE p.path = ? AND r.started >= ? AND r.started < ? "
             "ORDER BY r.started, r.id, n.position",
             {QString::fromStdString(path), qint64(fromMs), qint64(toMs)})) {
        Fail(HistoryNoticeKind::Failed, ErrorOf(query));
        return runs;
    }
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
            r.title = query.value(1).toString().toStdString();
            r.startedMs = query.value(2).toLongLong();
            r.tempoPercent = query.value(3).toInt();
            r.mode = query.value(4).toString().toStdString();
            r.key = query.value(5).toInt();
            r.freqOfA4 = query.value(6).toDouble();
            r.profile = query.value(7).toString().toStdString();
            r.firstBar = query.value(8).toInt();
            r.lastBar = query.value(9).toInt();
            r.extraNotes = query.value(10).toInt();
            runs.push_back(std::move(run));
        }
        if (!query.value(11).isNull()) {
            runs.back().record.notes.push_back({query.value(11).toInt(), query.value(12).toInt(),
                                                query.value(13).toString().toStdString(),
                                                optional(14), optional(15), optional(16)});
        }
    }
    return runs;
}

std::vector<StoredSession> PracticeHistory::Sessions(std::int64_t fromMs, std::int64_t toMs) {
    std::vector<StoredSession> sessions;
    if (!available_)
        return sessions;
    QSqlQuery query(Database(connection_));
    query.setForwardOnly(true);
    if (!Run(query,
             "SELECT id, started, ended, key, a4, profile, tuning, source, played_along "
             "FROM sessions WHERE started >= ? AND started < ? ORDER BY started, id",
             {qint64(fromMs), qint64(toMs)})) {
        Fail(HistoryNoticeKind::Failed, ErrorOf(query));
        return sessions;
    }
    while (query.next()) {
        StoredSession s;
        s.id = query.value(0).toLongLong();
        s.record.startedMs = query.value(1).toLongLong();
        s.endedMs = query.value(2).toLongLong();
        s.record.setup = {.reference = {query.value(4).toDouble(), query.value(3).toInt(),
                                        ProfileOfRecord(query.value(5).toString().toStdString())},
                          .tuning = query.value(6).toInt(),
                          .source = SourceOf(query.value(7).toString()),
                          .playedAlong = query.value(8).toString().toStdString()};
        sessions.push_back(std::move(s));
    }
    return sessions;
}

std::vector<StoredDegree> PracticeHistory::Degrees(std::int64_t fromMs, std::int64_t toMs) {
    std::vector<StoredDegree> degrees;
    if (!available_)
        return degrees;
    QSqlQuery query(Database(connection_));
    query.setForwardOnly(true);
    if (!Run(query,
             "SELECT d.session, d.step, d.tonic_octave, d.count, d.seconds, d.readings, "
             "d.mean_cents, d.sd_cents, d.trend_cents_per_minute, d.histogram "
             "FROM degrees d JOIN sessions s ON s.id = d.session "
             "WHERE s.started >= ? AND s.started < ? "
             "ORDER BY s.started, s.id, d.tonic_octave, d.step",
             {qint64(fromMs), qint64(toMs)})) {
        Fail(HistoryNoticeKind::Failed, ErrorOf(query));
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
        d.meanCents = query.value(6).toDouble();
        d.sdCents = query.value(7).toDouble();
        d.trendCentsPerMinute = query.value(8).toDouble();
        d.histogram = HistogramOf(query.value(9).toByteArray());
        degrees.push_back(d);
    }
    return degrees;
}

std::vector<StoredTrainingRun> PracticeHistory::TrainingRuns(std::int64_t fromMs,
                                                             std::int64_t toMs) {
    std::vector<StoredTrainingRun> runs;
    if (!available_)
        return runs;
    QSqlQuery query(Database(connection_));
    query.setForwardOnly(true);
    if (!Run(query,
             "SELECT r.id, r.started, r.key, r.scale, r.average_cents, n.note, n.cents "
             "FROM training_runs r LEFT JOIN training_notes n ON n.run = r.id "
             "WHERE r.started >= ? AND r.started < ? ORDER BY r.started, r.id, n.position",
             {qint64(fromMs), qint64(toMs)})) {
        Fail(HistoryNoticeKind::Failed, ErrorOf(query));
        return runs;
    }
    while (query.next()) {
        const qint64 id = query.value(0).toLongLong();
        if (runs.empty() || runs.back().id != id) {
            StoredTrainingRun run;
            run.id = id;
            run.record.startedMs = query.value(1).toLongLong();
            run.record.key = query.value(2).toInt();
            run.record.scale = query.value(3).toString().toStdString();
            if (!query.value(4).isNull())
                run.record.averageCents = query.value(4).toDouble();
            runs.push_back(std::move(run));
        }
        if (!query.value(5).isNull()) {
            TrainingNoteScore score{query.value(5).toInt(), std::nullopt};
            if (!query.value(6).isNull())
                score.cents = query.value(6).toInt();
            runs.back().record.notes.push_back(score);
        }
    }
    return runs;
}

std::vector<StoredNote> PracticeHistory::Notes(std::int64_t session) {
    std::vector<StoredNote> notes;
    if (!available_)
        return notes;
    QSqlQuery query(Database(connection_));
    query.setForwardOnly(true);
    if (!Run(query,
             "SELECT n.start_seconds, n.seconds, n.note, n.step, n.tonic_octave, n.mean_cents, "
             "n.vibrato_cents, s.source FROM notes n JOIN sessions s ON s.id = n.session "
             "WHERE n.session = ? ORDER BY n.rowid",
             {qint64(session)})) {
        Fail(HistoryNoticeKind::Failed, ErrorOf(query));
        return notes;
    }
    while (query.next()) {
        StoredNote n;
        n.session = session;
        n.event.startSeconds = query.value(0).toDouble();
        n.event.seconds = query.value(1).toDouble();
        n.event.note = query.value(2).toInt();
        n.event.slot = {std::clamp(query.value(3).toInt(), 0, 11), query.value(4).toInt()};
        n.event.meanCents = query.value(5).toDouble();
        n.event.vibratoWidthCents = query.value(6).toDouble();
        n.event.source = SourceOf(query.value(7).toString());
        notes.push_back(n);
    }
    return notes;
}

bool PracticeHistory::Reset() {
    if (!available_)
        return false;
    QSqlDatabase db = Database(connection_);
    QSqlQuery query(db);
    const bool done =
        db.transaction() && query.exec("DELETE FROM notes") && query.exec("DELETE FROM degrees") &&
        query.exec("DELETE FROM sessions") && query.exec("DELETE FROM training_notes") &&
        query.exec("DELETE FROM training_runs") && query.exec("DELETE FROM piece_notes") &&
        query.exec("DELETE FROM piece_runs") && query.exec("DELETE FROM pieces") && db.commit();
    if (!done) {
        const std::string error = ErrorOf(query);
        db.rollback();
        Fail(HistoryNoticeKind::Failed, error);
    }
    return done;
}

}  // namespace tonvara
