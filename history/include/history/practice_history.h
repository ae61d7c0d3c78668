#pragma once
// The practice history in its SQLite file, through Qt SQL (a QCoreApplication must exist, and
// an event loop for the retries).
//
// The file is opened in write-ahead-log mode and every write is one transaction, so a program
// killed at any moment loses at most the write it was making. A file that is not this
// program's history (damaged, or another program's) is set aside under a dated name and a new
// one started; a history that cannot be opened or written (a read-only folder, a full disk)
// is said once and then left alone: every call afterwards does nothing, or reads nothing, and
// the tuner goes on without it. One notice per problem, through the listener.
//
// A file another program (or another window) holds locked is neither damaged nor lost: the
// history waits for it. Writes go through a queue: each is tried at once, waiting for the lock
// a few milliseconds at most, and one that finds the file busy stays queued, in memory, with
// every write after it, and the queue is tried again later, less often the longer the file
// stays busy; opening a busy file is retried the same way. UI thread only.

#include <chrono>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "history/history_records.h"
#include "history/history_transaction.h"

class QTimer;

namespace tonvara {

enum class HistoryNoticeKind {
    SetAside,     // the file could not be read; kept under `setAsidePath`, a new one started
    Unavailable,  // the history cannot be opened; the program goes on without it
    Newer,        // the file was written by a newer release; left untouched, not used
    Failed,       // a write or a read failed; the history is off until the next start
    Busy,         // another program holds the file; what is played is kept until it is free
};

// How long the history waits for a file another connection holds.
struct HistoryWaits {
    std::chrono::milliseconds perTry{4};           // on the UI thread, at each try
    std::chrono::milliseconds firstRetry{25};      // doubling from this ...
    std::chrono::milliseconds longestRetry{1000};  // ... to at most this
    std::chrono::milliseconds busyNotice{5000};    // said once a write has waited this long
    std::chrono::milliseconds atExit{3000};        // for what is still queued when it closes
};

// The intonation profile a session's record names (history/profile_record.h), with the offsets
// the program knows for it now (a custom table's, a Scala file's); none when it knows none. Used
// once, to bring a file from before figures were kept from equal temperament forward.
using HistoryProfiles = std::function<std::optional<IntonationProfile>(const std::string& record)>;

struct HistoryNotice {
    HistoryNoticeKind kind;
    std::string path;
    std::string setAsidePath;
    std::string detail;  // the database's own words, for the curious
};

class PracticeHistory {
  public:
    using NoticeListener = std::function<void(const HistoryNotice&)>;

    // Opens (or creates, with its folder) the history at path; an older file is brought
    // forward, its figures from equal temperament with `profiles`' offsets.
    PracticeHistory(std::filesystem::path path, NoticeListener notice, HistoryWaits waits = {},
                    HistoryProfiles profiles = {});
    // Writes what is still queued, waiting up to waits.atExit for a busy file.
    ~PracticeHistory();
    PracticeHistory(const PracticeHistory&) = delete;
    PracticeHistory& operator=(const PracticeHistory&) = delete;

    // Whether practice is kept: the file is open, or busy and waited for.
    bool Available() const { return state_ != State::Off; }

    // A new session; its id, 0 without a history. The id is chosen here, from the start and a
    // random part, so that it is known before the row is written and two programs writing to
    // one file never choose the same.
    std::int64_t BeginSession(const SessionRecord& record);
    // A note ended: the event, its degree's figures so far and the session's end, at once.
    void RecordNote(std::int64_t session, const NoteEvent& event, const DegreeStatistics& degree,
                    std::int64_t nowMs);
    // The session is still going at nowMs.
    void Touch(std::int64_t session, std::int64_t nowMs);
    void RecordTrainingRun(const TrainingRunRecord& run);
    // A run of a piece, with its notes; the piece is added at its first run.
    void RecordPieceRun(const PieceRunRecord& run);
    // Any write, queued behind the others (history/history_transaction.h).
    void Write(HistoryWrite write);

    // What the file holds (the writes still queued not yet in it); nothing while it cannot be
    // read. Sessions (and their degrees, training runs) started in [fromMs, toMs), oldest first.
    std::vector<StoredSession> Sessions(std::int64_t fromMs, std::int64_t toMs);
    std::vector<StoredDegree> Degrees(std::int64_t fromMs, std::int64_t toMs);
    std::vector<StoredTrainingRun> TrainingRuns(std::int64_t fromMs, std::int64_t toMs);
    // A session's notes in the order they ended.
    std::vector<StoredNote> Notes(std::int64_t session);
    // The pieces played along with, the latest played first.
    std::vector<StoredPiece> Pieces();
    // A piece's runs started in [fromMs, toMs), oldest first, each with its notes.
    std::vector<StoredPieceRun> PieceRuns(const std::string& path, std::int64_t fromMs,
                                          std::int64_t toMs);

    // Forgets every session and run, once the writes queued before are done; false without a
    // history.
    bool Reset();

    // Tries the queue (and a busy file's opening) now rather than at the next retry.
    void WritePending();
    // Writes waiting in the queue.
    std::size_t PendingWrites() const { return queue_.size(); }

  private:
    enum class State { Opening, Open, Off };
    enum class FileState { New, Ours, Foreign, Damaged, Newer, Busy, Unusable };
    enum class Outcome { Done, Busy, Failed };

    void TryOpen();
    Outcome OpenFile();
    bool Connect();
    void Disconnect();
    FileState Inspect(std::string& detail);
    Outcome Prepare(std::string& detail);
    Outcome Migrate(std::string& detail);
    bool SetAside(const std::string& detail);
    Outcome Attempt(const HistoryWrite& write, std::string& error);
    void WaitForTheFile();
    void SetWait(std::chrono::milliseconds wait);
    void Fail(HistoryNoticeKind kind, const std::string& detail);
    // A read that failed: nothing while the file is busy, else the history is off.
    void ReadFailed(bool busy, const std::string& detail);

    std::filesystem::path path_;
    NoticeListener notice_;
    HistoryWaits waits_;
    HistoryProfiles profiles_;
    std::string connection_;
    bool connected_ = false;
    State state_ = State::Opening;
    std::deque<HistoryWrite> queue_;
    std::unique_ptr<QTimer> retry_;
    std::chrono::milliseconds nextRetry_{0};
    std::chrono::steady_clock::time_point waitingSince_{};
    bool toldBusy_ = false;
};

}  // namespace tonvara
