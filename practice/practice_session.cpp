#include "practice/practice_session.h"

#include <cmath>

#include "analysis/analysis_sizes.h"

namespace tonvara {

std::string_view SourceName(PracticeSource source) {
    switch (source) {
        case PracticeSource::File:
            return "file";
        case PracticeSource::Training:
            return "training";
        case PracticeSource::Microphone:
            break;
    }
    return "microphone";
}

std::map<int, DegreeStatistics> DegreesByStep(
    const std::map<DegreeSlot, DegreeStatistics>& degrees) {
    std::map<int, DegreeStatistics> bySteps;
    for (const auto& [slot, stats] : degrees)
        bySteps[slot.step].Merge(stats);
    return bySteps;
}

PracticeSession::PracticeSession(const SessionSetup& setup)
    : setup_(setup), table_(setup.reference.FreqOfA4()) {}

void PracticeSession::Hear(double seconds, const PitchReading& reading) {
    const double hz = reading.Current();
    if (reading.mode != AnalysisMode::Precision || !reading.hasPitch || !(hz > 0.0) ||
        !std::isfinite(hz)) {
        Take(tracker_.Silence());
        return;
    }
    Take(tracker_.Hear(seconds, hz, reading.vibratoWidthCents));
}

void PracticeSession::Hear(const AnalysisPass& pass) {
    for (const PrecisionReading& heard : pass.precisionReadings)
        Hear(static_cast<double>(heard.firstSample) / kSampleRate, heard.reading);
}

void PracticeSession::Finish() {
    Take(tracker_.Finish());
}

void PracticeSession::Take(const std::optional<SteadyNote>& note) {
    if (!note) {
        return;
    }
    // The note is the one nearest the mean of its pitches.
    double centsSum = 0.0;
    for (const double hz : note->centresHz) {
        centsSum += CentsBetween(hz, table_.FreqOfA4());
    }
    const double meanHz =
        ShiftByCents(table_.FreqOfA4(), centsSum / static_cast<double>(note->centresHz.size()));
    const int noteIndex = table_.FrequencyToNoteIndex(meanHz);
    const DegreeSlot slot = SlotOfNote(setup_.reference.Key(), noteIndex);
    cents_.clear();
    double meanCents = 0.0;
    for (const double hz : note->centresHz) {
        cents_.push_back(CentsFromSlot(setup_.reference, hz, slot));
        meanCents += cents_.back();
    }
    meanCents /= static_cast<double>(cents_.size());
    degrees_[slot].AddNote(note->startSeconds, note->seconds, cents_);
    notes_.push_back({slot, noteIndex, note->startSeconds, note->seconds, meanCents,
                      note->vibratoWidthCents, setup_.source});
    if (listener_) {
        listener_(notes_.back());
    }
}

}  // namespace tonvara
