#include "training/scale_model.h"

#include <algorithm>

#include "music/degree.h"
#include "music/open_strings.h"

namespace tonvara {
namespace {

// The octave whose notes carry no dots: the one that begins on the key's tonic in octave 4.
constexpr int kUndottedOctave = 4;

constexpr bool InKind(ScaleKind kind, int degree) {
    // The pentatonic leaves out the fourth and the seventh.
    return degree != kNoDegree && (kind == ScaleKind::SevenNotes || (degree != 4 && degree != 7));
}

constexpr int CountOf(ScaleKind kind) {
    return kind == ScaleKind::SevenNotes ? 15 : 11;
}

struct TargetRow {
    std::array<int, kMaxScaleTargets> notes{};
    int count = 0;
};

constexpr TargetRow BuildRow(ScaleKind kind, int key) {
    TargetRow row;
    // The scale starts on the open inner string of the standard tuning, or just above it.
    for (int note = kInnerStringNote; row.count < CountOf(kind); ++note) {
        if (InKind(kind, PlaceInKey(key, note).degree)) {
            row.notes[row.count++] = note;
        }
    }
    return row;
}

using TargetTable = std::array<std::array<TargetRow, kKeyCount>, 2>;

constexpr TargetTable BuildTable() {
    TargetTable table;
    for (int key = 0; key < kKeyCount; ++key) {
        table[0][key] = BuildRow(ScaleKind::SevenNotes, key);
        table[1][key] = BuildRow(ScaleKind::FiveNotes, key);
    }
    return table;
}

constexpr TargetTable kTargets = BuildTable();

}  // namespace

int TrainingKeyEntry(int key) {
    return static_cast<int>(std::find(kTrainingKeys.begin(), kTrainingKeys.end(), key) -
                            kTrainingKeys.begin());
}

int DegreeCount(ScaleKind kind) {
    return CountOf(kind);
}

std::span<const int> ScaleTargets(ScaleKind kind, int key) {
    const TargetRow& row = kTargets[static_cast<int>(kind)][key];
    return std::span<const int>(row.notes.data(), row.count);
}

int TargetAt(ScaleKind kind, int key, int position) {
    const std::span<const int> targets = ScaleTargets(kind, key);
    if (position < 0 || position >= static_cast<int>(targets.size())) {
        return 0;
    }
    return targets[position];
}

int DegreeCode(int key, int note) {
    const DegreePlace place = PlaceInKey(key, note);
    return (place.octave - kUndottedOctave + 1) * 10 + place.degree;
}

}  // namespace tonvara
