/*
 * Groups analysis passes into practice sessions and writes their notes to the history. Hear begins
 * a session when the last one is finished or when the source, playedAlong or key differs from it,
 * then passes the analysis on. Notes the session reports come back through Noted, which asks the
 * history for a session id at the first note, so a session without notes is never stored.
 */
#include "history/practice_recorder.h"

#include <utility>

#include "music/key.h"

namespace tonvara {

PracticeRecorder::PracticeRecorder(PracticeHistory& history, const PlayerSetup& setup, Clock nowMs)
    : history_(history), setup_(setup), nowMs_(std::move(nowMs)) {
    setupFollowed_ = setup_.Subscribe([this](SetupField changed) {
        // What a session is measured under has changed: the next pass begins another.
        if (changed == SetupField::A4 || changed == SetupField::Key ||
            changed == SetupField::Profile || changed == SetupField::Tuning)
            Finish();
    });
}

void PracticeRecorder::Begin(PracticeSource source, const std::string& playedAlong,
                             std::optional<MusicKey> key) {
    // The old session closes while session_ and storedId_ still belong to it; once they are
    // replaced, its closing Touch would have no id.
    Finish();
    const DegreeReference degrees = key ? setup_.Degrees().InKey(*key) : setup_.Degrees();
    session_ = std::make_unique<PracticeSession>(
        SessionSetup{degrees, setup_.Tuning(), source, playedAlong});
    session_->SetNoteListener([this](const NoteEvent& event) { Noted(event); });
    startedMs_ = nowMs_();
    storedId_ = 0;
    finished_ = false;
    if (changed_)
        changed_();
}

void PracticeRecorder::Hear(const AnalysisPass& pass, PracticeSource source,
                            const std::string& playedAlong, std::optional<MusicKey> key) {
    const MusicKey heardKey = key ? *key : setup_.Key();
    // finished_ is tested first because ResetHistory leaves session_ null, and this flag alone
    // keeps it from being dereferenced.
    if (finished_ || session_->Setup().source != source ||
        session_->Setup().playedAlong != playedAlong ||
        session_->Setup().reference.Key() != heardKey)
        Begin(source, playedAlong, key);
    session_->Hear(pass);
    if (storedId_ != 0) {
        const std::int64_t now = nowMs_();
        if (now - touchedMs_ >= kTouchEveryMs) {
            history_.Touch(storedId_, now);
            touchedMs_ = now;
        }
    }
}

void PracticeRecorder::Finish() {
    if (finished_)
        return;
    // Comes before the id is tested: a note reported while the session finishes goes through
    // Noted, which may only then set storedId_.
    session_->Finish();
    if (storedId_ != 0)
        history_.Touch(storedId_, nowMs_());
    finished_ = true;
}

bool PracticeRecorder::ResetHistory() {
    if (!history_.Reset())
        return false;
    // The session going was forgotten with the rest; the next pass begins another, and the
    // deleted one is never written to again.
    session_.reset();
    storedId_ = 0;
    finished_ = true;
    if (changed_)
        changed_();
    return true;
}

void PracticeRecorder::RecordTrainingRun(const TrainingRunRecord& run) {
    history_.RecordTrainingRun(run);
    if (changed_)
        changed_();
}

void PracticeRecorder::Noted(const NoteEvent& event) {
    const std::int64_t now = nowMs_();
    if (storedId_ == 0) {
        // The stored start is the time Begin ran, not that of this first note.
        storedId_ = history_.BeginSession({.startedMs = startedMs_, .setup = session_->Setup()});
    }
    history_.RecordNote(storedId_, event, session_->Degrees().at(event.slot), now);
    touchedMs_ = now;
    if (changed_)
        changed_();
}

}  // namespace tonvara
