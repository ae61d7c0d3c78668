#include "history/practice_recorder.h"

#include <algorithm>
#include <cctype>
#include <optional>

namespace tonvara {

bool operator==(const PracticeSetting& a, const PracticeSetting& b) {
    return a.key == b.key && a.freqOfA4 == b.freqOfA4 && a.tuning == b.tuning &&
           a.source == b.source && a.profile.Kind() == b.profile.Kind() &&
           a.profile.Source() == b.profile.Source() && a.profile.Offsets() == b.profile.Offsets();
}

std::string ProfileRecordName(const IntonationProfile& profile) {
    if (profile.Kind() == ProfileKind::Scala)
        return profile.Source();
    std::string name(ProfileKindName(profile.Kind()));
    std::ranges::transform(name, name.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return name;
}

IntonationProfile ProfileOfRecord(const std::string& record) {
    if (std::optional<IntonationProfile> named = IntonationProfile::Named(record))
        return *named;
    const IntonationProfile custom = IntonationProfile::Custom({});
    if (record == ProfileRecordName(custom))
        return custom;
    return IntonationProfile::Scala(record, {});
}

PracticeRecorder::PracticeRecorder(PracticeHistory& history, Clock nowMs)
    : history_(history), nowMs_(std::move(nowMs)) {}

void PracticeRecorder::Begin(const PracticeSetting& setting) {
    Finish();
    setting_ = setting;
    session_ = std::make_unique<PracticeSession>(
        SessionSetup{setting.key, setting.freqOfA4, setting.source, setting.profile});
    session_->SetNoteListener([this](const NoteEvent& event) { Noted(event); });
    startedMs_ = nowMs_();
    storedId_ = 0;
    finished_ = false;
    if (changed_)
        changed_();
}

void PracticeRecorder::Hear(const AnalysisPass& pass, const PracticeSetting& setting) {
    if (finished_ || !(setting == setting_))
        Begin(setting);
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
        storedId_ = history_.BeginSession({.startedMs = startedMs_,
                                           .key = setting_.key,
                                           .freqOfA4 = setting_.freqOfA4,
                                           .profile = ProfileRecordName(setting_.profile),
                                           .tuning = setting_.tuning,
                                           .source = setting_.source});
    }
    history_.RecordNote(storedId_, event, session_->Degrees().at(event.slot), now);
    touchedMs_ = now;
    if (changed_)
        changed_();
}

}  // namespace tonvara
