#pragma once
// What the window's run keeps of its practice: the passes of the analysis go to the session of
// the present setup (A4, key, profile, tuning) and source. The recorder follows the setup: a
// change of any of those four ends the session going, and the next pass begins the next one;
// so does a pass from another source, or one played along with another file. Every steady note is
// written to the history as it ends, with its degree's figures, and a session still going is marked
// as such every few seconds; a session is written only once it has a note, so a run in which
// nothing was played leaves nothing behind. UI thread only.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "analysis/analysis_pass.h"
#include "history/practice_history.h"
#include "history/profile_record.h"
#include "music/key.h"
#include "practice/practice_session.h"
#include "setup/player_setup.h"

namespace tonvara {

class PracticeRecorder {
  public:
    using Clock = std::function<std::int64_t()>;  // milliseconds since the epoch

    // How often a session still going writes that it is.
    static constexpr std::int64_t kTouchEveryMs = 5000;

    // history: may be unavailable; then sessions are only kept in memory. History and setup
    // outlive the recorder.
    PracticeRecorder(PracticeHistory& history, const PlayerSetup& setup, Clock nowMs);

    // A pass heard from `source`, while the player played along with the file named
    // `playedAlong` (empty for none), under "1 =" `key` (none: the setup's; a scale-training
    // run's own key, say).
    void Hear(const AnalysisPass& pass, PracticeSource source, const std::string& playedAlong = {},
              std::optional<MusicKey> key = std::nullopt);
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
    // The setup sessions are begun under.
    const PlayerSetup& Setup() const { return setup_; }

  private:
    void Begin(PracticeSource source, const std::string& playedAlong, std::optional<MusicKey> key);
    void Noted(const NoteEvent& event);

    PracticeHistory& history_;
    const PlayerSetup& setup_;
    Clock nowMs_;
    std::unique_ptr<PracticeSession> session_;
    std::int64_t startedMs_ = 0;
    std::int64_t storedId_ = 0;
    std::int64_t touchedMs_ = 0;
    bool finished_ = true;
    std::function<void()> changed_;
    SetupSubscription setupFollowed_;
};

}  // namespace tonvara
