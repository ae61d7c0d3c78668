#pragma once
// A score's performance played as a generated bowed tone (tests/support/test_signals.h): every
// note at its reference moved by its own detune, bowed anew after a short gap with the level
// dipping, a rest as silence, notes left out or added where a test wants a missed or an extra
// note. Its truth is exact: what the program measures of it is the program's own error.

#include <algorithm>
#include <set>
#include <vector>

#include "music/degree_reference.h"
#include "music/note_table.h"
#include "score/performance.h"
#include "tests/score/score_render.h"
#include "tests/support/test_signals.h"

namespace tonvara::test {

struct TakeChanges {
    std::vector<double> detuneCents;  // per performed note; missing ones in tune
    std::set<int> dropped;
    std::vector<AddedNote> added;
    double vibratoCents = 0.0;  // either side, at 5.5 Hz, on every note
};

inline constexpr double kGeneratedBowGap = 0.1;
inline constexpr double kGeneratedLead = 0.3;

inline MelodyTake GeneratedTake(const Performance& performance, const DegreeReference& reference,
                                const TakeChanges& changes) {
    struct Sounding {
        double onset;
        double end;
        double hz;
    };
    std::vector<Sounding> notes;
    for (int k = 0; k < static_cast<int>(performance.notes.size()); ++k) {
        if (changes.dropped.contains(k)) {
            continue;
        }
        const PerformedNote& note = performance.notes[k];
        const double cents =
            k < static_cast<int>(changes.detuneCents.size()) ? changes.detuneCents[k] : 0.0;
        notes.push_back({note.onset, note.onset + note.seconds - kGeneratedBowGap,
                         ShiftByCents(reference.NoteReferenceHz(note.note), cents)});
    }
    for (const AddedNote& extra : changes.added) {
        const PerformedNote& before = performance.notes[std::max(0, extra.after)];
        const double half = before.onset + before.seconds / 2;
        for (Sounding& n : notes) {
            if (n.onset == before.onset) {
                n.end = half - kGeneratedBowGap;  // the note before makes room for it
            }
        }
        notes.push_back({half, before.onset + before.seconds - kGeneratedBowGap,
                         reference.NoteReferenceHz(extra.note)});
    }
    std::sort(notes.begin(), notes.end(),
              [](const Sounding& a, const Sounding& b) { return a.onset < b.onset; });
    std::vector<MelodyNote> melody;
    double end = 0.0;
    for (const Sounding& n : notes) {
        MelodyNote note;
        note.hz = n.hz;
        note.seconds = n.end - n.onset;
        note.gapSeconds = melody.empty() ? 0.0 : n.onset - end;
        // A bow change between notes; a rest's silence.
        note.dipDb = note.gapSeconds > 0.3 ? 200.0 : 30.0;
        if (changes.vibratoCents > 0.0) {
            note.vibratoHz = 5.5;
            note.vibratoCents = changes.vibratoCents;
        }
        melody.push_back(note);
        end = n.end;
    }
    const double lead = kGeneratedLead + (notes.empty() ? 0.0 : notes.front().onset);
    return PlayMelody(melody, {1.0, 0.6, 0.45, 0.3, 0.2, 0.1}, 6000.0, lead, 0.5);
}

}  // namespace tonvara::test
