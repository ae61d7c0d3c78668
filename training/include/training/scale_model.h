#pragma once
// The scales of the training exercise: two kinds (major and major pentatonic), the twelve keys
// in the order its key box lists them (the circle of fourths from B to G flat), the target notes
// of every kind and key, and how each target is written in numbered notation.
//
// Notes are note indices (A0 = 0, A4 = 48, one per semitone). Keys are numbered as everywhere
// (music/key.h: 0 = C .. 11 = B); only the key box counts in its own order.

#include <array>
#include <span>

#include "music/key.h"

namespace tonvara {

// The scale box's selection index.
enum class ScaleKind { SevenNotes = 0, FiveNotes = 1 };

// Key box entry i holds key kTrainingKeys[i]: "B", "E", "A", "D", "G", "C", "F", "bB", "bE",
// "bA", "bD", "bG".
inline constexpr std::array<MusicKey, kKeyCount> kTrainingKeys = {
    MusicKey{11}, MusicKey{4},  MusicKey{9}, MusicKey{2}, MusicKey{7}, MusicKey{0},
    MusicKey{5},  MusicKey{10}, MusicKey{3}, MusicKey{8}, MusicKey{1}, MusicKey{6}};
inline constexpr MusicKey kDefaultScaleKey = kKeyD;
// No scale has more targets than the seven-note kind's two octaves and one note.
inline constexpr int kMaxScaleTargets = 15;

// The key box entry that holds a key.
int TrainingKeyEntry(MusicKey key);

// The key box's order under an open-string tuning (an offset in semitones, music/open_strings.h).
// The erhu's tuning keeps kTrainingKeys; any other lists first the keys usual on it, those in
// which the inner string is "1", "5", "2", "6", "3" and "4" (on the zhonghu G, C, F, bB, bE and
// D), then the rest around the circle of fourths.
std::array<MusicKey, kKeyCount> TrainingKeysFor(int openStringOffset);

// Targets of a run: 15 for the seven-note kind, 11 for the five-note kind.
int DegreeCount(ScaleKind kind);

// The target notes of a kind and key in ascending order: the scale's notes from the lowest one
// at or above the open inner string (D4, 41, in the erhu's tuning; moved by openStringOffset
// semitones in another), for DegreeCount(kind) notes.
std::span<const int> ScaleTargets(ScaleKind kind, MusicKey key, int openStringOffset = 0);

// Target `position` of a kind and key, or 0 past the end (the exercise's end of the scale).
int TargetAt(ScaleKind kind, MusicKey key, int position, int openStringOffset = 0);

// Numbered notation of a note in a key: band * 10 + degree. Band 1 is the octave from the key's
// tonic between C4 and B4 up to the note below the next tonic; band 0 lies below it (a dot
// below), 2 above it (a dot above), 3 the octave after that (two dots above). A note outside
// the key's major scale has degree 0.
int DegreeCode(MusicKey key, int note);

}  // namespace tonvara
