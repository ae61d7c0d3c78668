#include "history/practice_history.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <cstdio>

#include "history_equal_conversion.h"
#include "history_schema.h"
#include "history_sql.h"
#include "platform/terminal_text.h"

namespace tonvara {
namespace {

constexpr char kDriver[] = "QSQLITE";

// Qt keeps its connections in one table for the whole process, by name, and adding a name twice
// replaces the first connection. The counter gives each history a name of its own,
// "tonvara-history-1" for the first, and is atomic so that two threads cannot draw the same
// number.
std::string Connection() {
    static std::atomic<int> next{0};
    return "tonvara-history-" + std::to_string(++next);
}

QString Q(const std::filesystem::path& path) {
    return QString::fromStdString(path.string());
}

std::string ErrorOf(const QSqlQuery& query) {
    return query.lastError().text().toStdString();
}

}  // namespace

PracticeHistory::PracticeHistory(std::filesystem::path path, NoticeListener notice,
                                 HistoryWaits waits, HistoryProfiles profiles)
    : path_(std::move(path)),
      notice_(std::move(notice)),
      waits_(waits),
      profiles_(std::move(profiles)),
      connection_(Connection()),
      retry_(std::make_unique<QTimer>()) {
    retry_->setSingleShot(true);
    QObject::connect(retry_.get(), &QTimer::timeout, [this] { WritePending(); });
    if (!QDir().mkpath(Q(path_.parent_path()))) {
        Fail(HistoryNoticeKind::Unavailable, "cannot make its folder");
        return;
    }
    TryOpen();
    if (state_ == State::Opening)
        WaitForTheFile();
}

PracticeHistory::~PracticeHistory() {
    retry_.reset();
    if (state_ != State::Off && (state_ == State::Opening || !queue_.empty())) {
        // The last chance for what is queued: the window is closing, so it may wait longer.
        waits_.perTry = waits_.atExit;
        SetWait(waits_.perTry);
        WritePending();
        if (!queue_.empty() || state_ == State::Opening) {
            std::fprintf(stderr,
                         "tonvara: the practice history %s stayed busy; %zu writes of practice "
                         "were not kept.\n",
                         ForTerminal(path_.string()).c_str(),
                         std::max<std::size_t>(queue_.size(), 1));
        }
    }
    Disconnect();
}

bool PracticeHistory::Connect() {
    QSqlDatabase db = QSqlDatabase::addDatabase(kDriver, QString::fromStdString(connection_));
    db.setDatabaseName(Q(path_));
    // Set before the first statement, which is where SQLite first reads the file: Qt's own
    // default waits five seconds.
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(waits_.perTry.count()));
    connected_ = db.open();
    return connected_;
}

void PracticeHistory::Disconnect() {
    {
        QSqlDatabase db = HistoryDatabase(QString::fromStdString(connection_));
        if (db.isValid())
            db.close();
    }
    QSqlDatabase::removeDatabase(QString::fromStdString(connection_));
    connected_ = false;
}

void PracticeHistory::SetWait(std::chrono::milliseconds wait) {
    if (connected_) {
        QSqlQuery query(HistoryDatabase(QString::fromStdString(connection_)));
        query.exec(QStringLiteral("PRAGMA busy_timeout = %1").arg(wait.count()));
    }
}

PracticeHistory::FileState PracticeHistory::Inspect(std::string& detail) {
    QSqlQuery query(HistoryDatabase(QString::fromStdString(connection_)));
    // Reading the schema is where SQLite first looks at the file: it finds it is none of its,
    // or that another connection holds it, which is no damage.
    const auto failed = [&] {
        detail = ErrorOf(query);
        if (IsBusyError(query.lastError()))
            return FileState::Busy;
        return IsDamageError(query.lastError()) ? FileState::Damaged : FileState::Unusable;
    };
    if (!query.exec("SELECT count(*) FROM sqlite_master") || !query.next())
        return failed();
    const int tables = query.value(0).toInt();
    if (!query.exec("PRAGMA application_id") || !query.next())
        return failed();
    const int applicationId = query.value(0).toInt();
    if (!query.exec("PRAGMA user_version") || !query.next())
        return failed();
    const int version = query.value(0).toInt();
    if (tables == 0 && applicationId == 0)
        return FileState::New;
    if (applicationId != kHistoryApplicationId)
        return FileState::Foreign;
    if (version > CurrentHistoryVersion())
        return FileState::Newer;
    if (!query.exec("PRAGMA quick_check") || !query.next())
        return failed();
    if (query.value(0).toString() != "ok") {
        detail = query.value(0).toString().toStdString();
        return FileState::Damaged;
    }
    return version < 1 ? FileState::Damaged : FileState::Ours;
}

// The connection's settings. WAL keeps every committed write through a kill; NORMAL syncs at
// checkpoints only, which loses nothing to a killed program, only to a lost machine.
PracticeHistory::Outcome PracticeHistory::Prepare(std::string& detail) {
    QSqlQuery query(HistoryDatabase(QString::fromStdString(connection_)));
    if (!query.exec("PRAGMA journal_mode = WAL") || !query.next() ||
        query.value(0).toString().toLower() != "wal" ||
        !query.exec("PRAGMA synchronous = NORMAL") || !query.exec("PRAGMA foreign_keys = ON")) {
        detail = ErrorOf(query);
        return IsBusyError(query.lastError()) ? Outcome::Busy : Outcome::Failed;
    }
    return Outcome::Done;
}

// The tables, made or brought forward in one transaction that holds the file's write lock
// from its start: a second program opening a new file at the same moment waits for it, then
// finds the tables made.
PracticeHistory::Outcome PracticeHistory::Migrate(std::string& detail) {
    QSqlQuery query(HistoryDatabase(QString::fromStdString(connection_)));
    const auto failed = [&] {
        detail = ErrorOf(query);
        const bool busy = IsBusyError(query.lastError());
        query.exec("ROLLBACK");
        return busy ? Outcome::Busy : Outcome::Failed;
    };
    if (!query.exec("BEGIN IMMEDIATE"))
        return failed();
    if (!query.exec("PRAGMA user_version") || !query.next())
        return failed();
    const int version = query.value(0).toInt();
    if (version >= CurrentHistoryVersion()) {
        query.exec("COMMIT");
        return Outcome::Done;
    }
    for (int step = version; step < CurrentHistoryVersion(); ++step) {
        for (const std::string_view statement : HistoryMigration(step)) {
            if (!query.exec(FromUtf8(statement)))
                return failed();
        }
        if (step == kEqualTemperamentStep && !ConvertCentsToEqualTemperament(query, profiles_))
            return failed();
    }
    if (!query.exec(QString("PRAGMA application_id = %1").arg(kHistoryApplicationId)) ||
        !query.exec(QString("PRAGMA user_version = %1").arg(CurrentHistoryVersion())) ||
        !query.exec("COMMIT"))
        return failed();
    return Outcome::Done;
}

// Leaves no connection behind, even when the rename fails. The file is closed first so that SQLite
// is done with it before it moves.
bool PracticeHistory::SetAside(const std::string& detail) {
    Disconnect();
    const QString stamp = QDateTime::currentDateTime().toString("yyyy-MM-dd-HHmmss");
    const QString original = Q(path_);
    QString aside = original + "." + stamp + ".unreadable";
    // Two files set aside within one second would share a stamp, so the second gets "-2" after it,
    // the next "-3", and neither replaces an earlier one.
    for (int n = 2; QFile::exists(aside); ++n)
        aside = original + "." + stamp + "-" + QString::number(n) + ".unreadable";
    if (!QFile::rename(original, aside)) {
        Fail(HistoryNoticeKind::Unavailable, "cannot move it aside: " + detail);
        return false;
    }
    // The log and the shared memory of the old file belong to it, never to the new one.
    for (const char* suffix : {"-wal", "-shm"}) {
        // The suffix goes after the whole new name because SQLite looks for a log under the
        // database's full name plus "-wal".
        if (QFile::exists(original + suffix))
            QFile::rename(original + suffix, aside + suffix);
    }
    // Told directly and not through Fail, because the history carries on with a fresh file.
    if (notice_)
        notice_({HistoryNoticeKind::SetAside, path_.string(), aside.toStdString(), detail});
    return true;
}

PracticeHistory::Outcome PracticeHistory::OpenFile() {
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (!connected_ && !Connect()) {
            Fail(HistoryNoticeKind::Unavailable,
                 HistoryDatabase(QString::fromStdString(connection_))
                     .lastError()
                     .text()
                     .toStdString());
            return Outcome::Failed;
        }
        std::string detail;
        const FileState state = Inspect(detail);
        switch (state) {
            case FileState::Busy:
                return Outcome::Busy;
            case FileState::Newer:
                Fail(HistoryNoticeKind::Newer, "");
                return Outcome::Failed;
            case FileState::Unusable:
                Fail(HistoryNoticeKind::Unavailable, detail);
                return Outcome::Failed;
            case FileState::Damaged:
            case FileState::Foreign:
                if (attempt > 0 ||
                    !SetAside(state == FileState::Foreign ? "another program's file" : "damaged"))
                    return Outcome::Failed;
                continue;
            case FileState::New:
            case FileState::Ours:
                break;
        }
        for (const auto step : {&PracticeHistory::Prepare, &PracticeHistory::Migrate}) {
            const Outcome outcome = (this->*step)(detail);
            if (outcome == Outcome::Failed)
                Fail(HistoryNoticeKind::Unavailable, detail);
            if (outcome != Outcome::Done)
                return outcome;
        }
        return Outcome::Done;
    }
    return Outcome::Failed;
}

void PracticeHistory::TryOpen() {
    if (OpenFile() == Outcome::Done)
        state_ = State::Open;
}

void PracticeHistory::Fail(HistoryNoticeKind kind, const std::string& detail) {
    const bool wasOpen = state_ == State::Open;
    state_ = State::Off;
    queue_.clear();
    if (retry_)
        retry_->stop();
    // Said once: at opening, or at the first failure after it.
    if (notice_ && (wasOpen || kind != HistoryNoticeKind::Failed))
        notice_({kind, path_.string(), "", detail});
}

void PracticeHistory::ReadFailed(bool busy, const std::string& detail) {
    if (!busy)
        Fail(HistoryNoticeKind::Failed, detail);
}

// One write in one transaction, begun with the write lock taken, so a busy file is found at the
// start and not half-way.
PracticeHistory::Outcome PracticeHistory::Attempt(const HistoryWrite& write, std::string& error) {
    const QString connection = QString::fromStdString(connection_);
    QSqlQuery control(HistoryDatabase(connection));
    if (!control.exec("BEGIN IMMEDIATE")) {
        error = ErrorOf(control);
        return IsBusyError(control.lastError()) ? Outcome::Busy : Outcome::Failed;
    }
    HistoryTransaction transaction(connection);
    bool done = write(transaction);
    bool busy = transaction.Busy();
    error = transaction.Error();
    if (done && !control.exec("COMMIT")) {
        done = false;
        busy = IsBusyError(control.lastError());
        error = ErrorOf(control);
    }
    if (!done) {
        control.exec("ROLLBACK");
        return busy ? Outcome::Busy : Outcome::Failed;
    }
    return Outcome::Done;
}

void PracticeHistory::Write(HistoryWrite write) {
    if (state_ == State::Off)
        return;
    queue_.push_back(std::move(write));
    // Behind a busy file, a write waits its turn: trying it now would only wait again.
    if (queue_.size() == 1 && state_ == State::Open)
        WritePending();
}

void PracticeHistory::WritePending() {
    if (state_ == State::Opening)
        TryOpen();
    while (state_ == State::Open && !queue_.empty()) {
        std::string error;
        switch (Attempt(queue_.front(), error)) {
            case Outcome::Done:
                queue_.pop_front();
                break;
            case Outcome::Busy:
                WaitForTheFile();
                return;
            case Outcome::Failed:
                Fail(HistoryNoticeKind::Failed, error);
                return;
        }
    }
    if (state_ == State::Opening) {
        WaitForTheFile();
        return;
    }
    // Free again: the next wait starts afresh.
    nextRetry_ = std::chrono::milliseconds(0);
    waitingSince_ = {};
}

// The file is busy: try again later, each wait twice the last up to the longest, and say so
// once if it lasts.
void PracticeHistory::WaitForTheFile() {
    const auto now = std::chrono::steady_clock::now();
    if (waitingSince_ == std::chrono::steady_clock::time_point{})
        waitingSince_ = now;
    nextRetry_ =
        nextRetry_.count() == 0 ? waits_.firstRetry : std::min(2 * nextRetry_, waits_.longestRetry);
    if (retry_)
        retry_->start(static_cast<int>(nextRetry_.count()));
    if (!toldBusy_ && now - waitingSince_ >= waits_.busyNotice) {
        toldBusy_ = true;
        if (notice_)
            notice_({HistoryNoticeKind::Busy, path_.string(), "", ""});
    }
}

}  // namespace tonvara
