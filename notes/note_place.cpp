/*
 * Derives a note's index, degree slot and cents from its centreHz, which must be set beforehand.
 */
#include "notes/note_place.h"

#include "music/degree_slot.h"

namespace tonvara {

void PlaceNote(PlayedNote& note, const NoteTable& table, const DegreeReference& reference) {
    // First, since the slot and the cents are both worked out from this index.
    note.note = table.FrequencyToNoteIndex(note.centreHz);
    note.slot = SlotOfNote(reference.Key(), note.note);
    note.cents = reference.CentsFromNoteReference(note.centreHz, note.note);
}

void PlaceNotes(std::span<PlayedNote> notes, const DegreeReference& reference) {
    const NoteTable table(reference.FreqOfA4());
    for (PlayedNote& note : notes)
        PlaceNote(note, table, reference);
}

}  // namespace tonvara
