#pragma once
// The practice history in its SQLite file, through Qt SQL (a QCoreApplication must exist).
//
// The file is opened in write-ahead-log mode and every write is one transaction, so a program
// killed at any moment loses at most the write it was making. A file that is not this
// program's history (damaged, or another program's) is set aside under a dated name and a new
// one started; a history that cannot be opened or written (a read-only folder, a full disk)
// is said once and then left alone: every call afterwards does nothing, or reads nothing, and
// the tuner goes on without it. One notice per problem, through the listener. UI thread only.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "history/history_records.h"

namespace tonvara {

enum class HistoryNoticeKind {
    SetAside,     // the file could not be read; kept under `setAsidePath`, a new one started
    Unavailable,  // the history cannot be opened; the program goes on without it
    Newer,        // the file was written by a newer release; left untouched, not used
    Failed,       // a write or a read failed; the history is off until the next start
};

struct HistoryNotice {
    HistoryNoticeKind kind;
    std::string path;
    std::string setAsidePath;
    std::string detail;  // the database's own words, for the curious
};

class PracticeHistory {
  public:
    using NoticeListener = std::function<void(const HistoryNotice&)>;

    // Opens (or creates, with its folder) the history at path.
    PracticeHistory(std::filesystem::path path, NoticeListener notice);
    ~PracticeHistory();
    PracticeHistory(const PracticeHistory&) = delete;
    PracticeHistory& operator=(const PracticeHistory&) = delete;

    bool Available() const { return available_; }
    const std::filesystem::path& Path() const { return path_; }

    // A new session; its id, 0 without a history.
    std::int64_t BeginSession(const SessionRecord& record);
    // A note ended: the event, its degree's figures so far and the session's end, at once.
    void RecordNote(std::int64_t session, const NoteEvent& event, const DegreeStatistics& degree,
                    std::int64_t nowMs);
    // The session is still going at nowMs.
    void Touch(std::int64_t session, std::int64_t nowMs);
    void RecordTrainingRun(const TrainingRunRecord& run);
    // A run of a piece, with its notes; the piece is added at its first run.
    void RecordPieceRun(const PieceRunRecord& run);

    // Sessions (and their degrees, training runs) started in [fromMs, toMs), oldest first.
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

    // Forgets every session and run; true when done.
    bool Reset();

  private:
    enum class FileState { New, Ours, Foreign, Damaged, Newer };

    bool Open();
    bool Connect();
    void Disconnect();
    FileState Inspect();
    bool Migrate(int from);
    bool SetAside(const std::string& detail);
    void Fail(HistoryNoticeKind kind, const std::string& detail);

    std::filesystem::path path_;
    NoticeListener notice_;
    std::string connection_;
    bool available_ = false;
};

}  // namespace tonvara
