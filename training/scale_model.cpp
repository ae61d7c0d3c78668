#include "training/scale_model.h"

#include <array>

namespace tonvara {
namespace {

constexpr std::array<std::string_view, kScaleKeyCount> kKeyLabels = {
    "B", "E", "A", "D", "G", "C", "F", "bB", "bE", "bA", "bD", "bG"};
constexpr std::array<int, kScaleKeyCount> kKeyOffsets = {1, 8, 3, 10, 5, 0, 7, 2, 9, 4, 11, 6};

constexpr int kMiddleC = 39;       // C4
constexpr int kLowestTarget = 41;  // D4, the open inner string in standard tuning

constexpr std::array<int, 7> kMajorSteps = {0, 2, 4, 5, 7, 9, 11};

constexpr int FloorMod12(int value) {
    return ((value % 12) + 12) % 12;
}

constexpr int FloorDiv12(int value) {
    return (value - FloorMod12(value)) / 12;
}

constexpr int MajorDegreeOf(int semitones) {
    const int step = FloorMod12(semitones);
    for (int i = 0; i < static_cast<int>(kMajorSteps.size()); ++i) {
        if (kMajorSteps[i] == step) {
            return i + 1;
        }
    }
    return 0;
}

// The key's tonic between C4 and B4: where band 1 begins.
constexpr int MiddleTonic(int key) {
    return kMiddleC + FloorMod12(-kKeyOffsets[key]);
}

constexpr bool InKind(ScaleKind kind, int degree) {
    // The pentatonic leaves out the fourth and the seventh.
    return degree != 0 && (kind == ScaleKind::SevenNotes || (degree != 4 && degree != 7));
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
    for (int note = kLowestTarget; row.count < CountOf(kind); ++note) {
        if (InKind(kind, MajorDegreeOf(note - MiddleTonic(key)))) {
            row.notes[row.count++] = note;
        }
    }
    return row;
}

using TargetTable = std::array<std::array<TargetRow, kScaleKeyCount>, 2>;

constexpr TargetTable BuildTable() {
    TargetTable table;
    for (int key = 0; key < kScaleKeyCount; ++key) {
        table[0][key] = BuildRow(ScaleKind::SevenNotes, key);
        table[1][key] = BuildRow(ScaleKind::FiveNotes, key);
    }
    return table;
}

constexpr TargetTable kTargets = BuildTable();

}  // namespace

std::string_view KeyLabel(int key) {
    return kKeyLabels[key];
}

int KeyOffset(int key) {
    return kKeyOffsets[key];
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

int MajorDegree(int semitones) {
    return MajorDegreeOf(semitones);
}

int DegreeCode(int key, int note) {
    const int fromTonic = note - MiddleTonic(key);
    return (FloorDiv12(fromTonic) + 1) * 10 + MajorDegreeOf(fromTonic);
}

}  // namespace tonvara
