#pragma once
// What the window's run keeps of its practice: the passes of the analysis go to the session of
// the present key, A4, tuning and source; a change of any of them starts the next session.
// Every steady note is written to the history as it ends, with its degree's figures, and a
// session still going is marked as such every few seconds; a session is written only once it
// has a note, so a run in which nothing was played leaves nothing behind. UI thread only.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "analysis/analysis_pass.h"
#include "history/practice_history.h"
#include "practice/practice_session.h"

namespace tonvara {

// What a session is measured under, at the moment of a pass.
struct PracticeSetting {
    int key = 0;
    double freqOfA4 = kDefaultFreqOfA4;
    int tuning = 0;
    PracticeSource source = PracticeSource::Microphone;
    IntonationProfile profile = {};

    friend bool operator==(const PracticeSetting& a, const PracticeSetting& b);
};

// How the history names a profile: "equal", "pythagorean", "just", "custom", or a Scala file's
// path.
std::string ProfileRecordName(const IntonationProfile& profile);
// The profile a history names by its record name; its offsets are not kept there, only what
// names it.
IntonationProfile ProfileOfRecord(const std::string& record);

class PracticeRecorder {
  public:
    using Clock = std::function<std::int64_t()>;  // milliseconds since the epoch

    // How often a session still going writes that it is.
    static constexpr std::int64_t kTouchEveryMs = 5000;

    // history: may be unavailable; then sessions are only kept in memory. Outlives the recorder.
    PracticeRecorder(PracticeHistory& history, Clock nowMs);

    void Hear(const AnalysisPass& pass, const PracticeSetting& setting);
    // Ends the session going (its note still held counts, if long enough).
    void Finish();
    // Forgets the history, the session going included: what is played next starts a new one,
    // written afresh. False when the history could not be reset.
    bool ResetHistory();
    // A scale-training run that reached its end.
    void RecordTrainingRun(const TrainingRunRecord& run);
    // Told after every steady note, every new session and every training run.
    void SetChangeListener(std::function<void()> listener) { changed_ = std::move(listener); }

    // The session going, or the last one; nothing before the first pass.
    const PracticeSession* Session() const { return session_.get(); }
    std::int64_t SessionStartedMs() const { return startedMs_; }
    PracticeHistory& History() { return history_; }

  private:
    void Begin(const PracticeSetting& setting);
    void Noted(const NoteEvent& event);

    PracticeHistory& history_;
    Clock nowMs_;
    std::unique_ptr<PracticeSession> session_;
    PracticeSetting setting_;
    std::int64_t startedMs_ = 0;
    std::int64_t storedId_ = 0;
    std::int64_t touchedMs_ = 0;
    bool finished_ = true;
    std::function<void()> changed_;
};

}  // namespace tonvara
