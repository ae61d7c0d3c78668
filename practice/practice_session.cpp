#include "practice/practice_session.h"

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
    : setup_(setup), table_(setup.reference.FreqOfA4()), tracker_({.reference = setup.reference}) {
    tracker_.SetListeners({}, [this](const PlayedNote& note, std::span<const double> measuredHz) {
        Count(note, measuredHz);
    });
}

void PracticeSession::Hear(double seconds, const PitchReading& reading) {
    tracker_.Hear(seconds, reading);
}

void PracticeSession::Hear(const AnalysisPass& pass) {
    for (const PrecisionReading& heard : pass.precisionReadings) {
        const double seconds = static_cast<double>(heard.firstSample) / kSampleRate;
        // The program's own sound is no note of the player's: it is heard as nothing, which
        // ends a note that was sounding.
        if (heard.reading.heardOwnSound) {
            PitchReading nothing;
            nothing.hasPitch = false;
            nothing.noteIndex = kNoNote;
            nothing.mode = heard.reading.mode;
            tracker_.Hear(seconds, nothing);
        } else {
            tracker_.Hear(seconds, heard.reading);
        }
    }
}

void PracticeSession::Finish() {
    tracker_.Finish();
}

void PracticeSession::Count(const PlayedNote& note, std::span<const double> measuredHz) {
    if (note.kind != NoteKind::Note || measuredHz.empty())
        return;
    cents_.clear();
    for (const double hz : measuredHz)
        cents_.push_back(CentsFromSlot(setup_.reference, hz, note.slot));
    degrees_[note.slot].AddNote(note.onsetSeconds, note.heldSeconds, cents_);
    notes_.push_back({note.slot, note.note, note.onsetSeconds, note.heldSeconds, note.cents,
                      note.vibrato.widthCents, setup_.source});
    if (listener_) {
        listener_(notes_.back());
    }
}

}  // namespace tonvara
