/*
 * Turns pitch readings into figures per degree and a list of notes. Readings go through the
 * tracker, whose listener, set in the constructor, hands the notes it reports to Count, the one
 * place where figures and list grow; notes from another tracker enter there directly. The first
 * reading heard fixes the origin that onsets count from.
 */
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
    // The callback holds this, so the session must stay at one address, which the deleted copy
    // operations ensure.
    tracker_.SetListeners({}, [this](const PlayedNote& note, std::span<const double> measuredHz) {
        Count(note, measuredHz);
    });
}

void PracticeSession::Hear(double seconds, const PitchReading& reading) {
    // A silent reading sets the origin too, so onsets include any pause before the first note.
    if (!startedAt_)
        startedAt_ = seconds;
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
            Hear(seconds, nothing);
        } else {
            Hear(seconds, heard.reading);
        }
    }
}

void PracticeSession::Finish() {
    tracker_.Finish();
}

void PracticeSession::Count(const PlayedNote& note, std::span<const double> measuredHz) {
    if (note.kind != NoteKind::Note || measuredHz.empty())
        return;
    // From equal temperament, the one meaning every figure is kept in; the tracker measures in
    // the session's profile.
    const DegreeReference& reference = setup_.reference;
    const DegreeReference equal(reference.FreqOfA4(), reference.Key());
    cents_.clear();
    for (const double hz : measuredHz)
        cents_.push_back(CentsFromSlot(equal, hz, note.slot));
    // If no reading was heard here, the origin is 0 and the onset stays as the tracker gave it.
    const double onset = note.onsetSeconds - startedAt_.value_or(0.0);
    degrees_[note.slot].AddNote(onset, note.heldSeconds, cents_);
    // The note's cents count from the profile's reference, so adding that reference's offset
    // brings them to equal temperament: 3 above a reference lying 14 below gives -11.
    notes_.push_back({note.slot, note.note, onset, note.heldSeconds,
                      note.cents + reference.NoteOffsetCents(note.note), note.vibrato.widthCents,
                      setup_.source});
    if (listener_) {
        listener_(notes_.back());
    }
}

}  // namespace tonvara
