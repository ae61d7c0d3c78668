#pragma once
// The scales of the training exercise: two kinds (major and major pentatonic), twelve keys
// along the circle of fourths from B to G flat, the target notes of every kind and key, and how
// each target is written in numbered notation.
//
// Notes are note indices (A0 = 0, A4 = 48, one per semitone). Keys are the indices of the key
// box, 0..11; callers pass only those.

#include <span>
#include <string_view>

namespace tonvara {

// The scale box's selection index.
enum class ScaleKind { SevenNotes = 0, FiveNotes = 1 };

inline constexpr int kScaleKeyCount = 12;
inline constexpr int kDefaultScaleKey = 3;  // "D"
// No scale has more targets than the seven-note kind's two octaves and one note.
inline constexpr int kMaxScaleTargets = 15;

// "B", "E", "A", "D", "G", "C", "F", "bB", "bE", "bA", "bD", "bG": the same in every language.
std::string_view KeyLabel(int key);

// Semitones from the key's tonic up to the next C (0..11).
int KeyOffset(int key);

// Targets of a run: 15 for the seven-note kind, 11 for the five-note kind.
int DegreeCount(ScaleKind kind);

// The target notes of a kind and key in ascending order: the scale's notes from the lowest one
// at or above D4 (41), the open inner string, for DegreeCount(kind) notes.
std::span<const int> ScaleTargets(ScaleKind kind, int key);

// Target `position` of a kind and key, or 0 past the end (the exercise's end of the scale).
int TargetAt(ScaleKind kind, int key, int position);

// Major-scale degree (1..7) of a pitch `semitones` above the tonic, any whole number; 0 when the
// pitch is not in the major scale.
int MajorDegree(int semitones);

// Numbered notation of a note in a key: band * 10 + degree. Band 1 is the octave from the key's
// tonic between C4 and B4 up to the note below the next tonic; band 0 lies below it (a dot
// below), 2 above it (a dot above), 3 the octave after that (two dots above). A note outside
// the key's major scale has degree 0.
int DegreeCode(int key, int note);

}  // namespace tonvara
