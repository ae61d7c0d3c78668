#include "training/scale_model.h"

#include <algorithm>

#include "music/degree.h"
#include "music/open_strings.h"
#include "music/pitch_class.h"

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

constexpr TargetRow BuildRow(ScaleKind kind, MusicKey key, int openStringOffset) {
    TargetRow row;
    // The scale starts on the open inner string, or just above it.
    for (int note = TunedStrings(openStringOffset).inner; row.count < CountOf(kind); ++note) {
        if (InKind(kind, PlaceInKey(key, note).degree)) {
            row.notes[row.count++] = note;
        }
    }
    return row;
}

constexpr int kTunings = kHighestOpenStringOffset - kLowestOpenStringOffset + 1;
using TargetTable = std::array<std::array<std::array<TargetRow, kKeyCount>, 2>, kTunings>;

constexpr TargetTable BuildTable() {
    TargetTable table;
    for (int t = 0; t < kTunings; ++t) {
        for (int key = 0; key < kKeyCount; ++key) {
            table[t][0][key] =
                BuildRow(ScaleKind::SevenNotes, MusicKey(key), t + kLowestOpenStringOffset);
            table[t][1][key] =
                BuildRow(ScaleKind::FiveNotes, MusicKey(key), t + kLowestOpenStringOffset);
        }
    }
    return table;
}

constexpr TargetTable kTargets = BuildTable();

// Semitones above the inner string's pitch class of the keys in which the inner string is
// "1", "5", "2", "6", "3" and "4".
constexpr std::array<int, 6> kUsualKeySteps = {0, 5, 10, 3, 8, 7};

}  // namespace

int TrainingKeyEntry(MusicKey key) {
    return static_cast<int>(std::find(kTrainingKeys.begin(), kTrainingKeys.end(), key) -
                            kTrainingKeys.begin());
}

std::array<MusicKey, kKeyCount> TrainingKeysFor(int openStringOffset) {
    if (openStringOffset == kErhuTuning) {
        return kTrainingKeys;
    }
    const int inner = PitchClass(TunedStrings(openStringOffset).inner);
    std::array<MusicKey, kKeyCount> keys{};
    std::size_t count = 0;
    for (int step : kUsualKeySteps) {
        keys[count++] = MusicKey::OfTonic(inner + step);
    }
    // The rest around the circle of fourths, from a fourth above the fifth usual key.
    for (int step = 8 + 5; count < keys.size(); step += 5) {
        const MusicKey key = MusicKey::OfTonic(inner + step);
        if (std::find(keys.begin(), keys.begin() + count, key) == keys.begin() + count) {
            keys[count++] = key;
        }
    }
    return keys;
}

int DegreeCount(ScaleKind kind) {
    return CountOf(kind);
}

std::span<const int> ScaleTargets(ScaleKind kind, MusicKey key, int openStringOffset) {
    const int tuning =
        std::clamp(openStringOffset, kLowestOpenStringOffset, kHighestOpenStringOffset) -
        kLowestOpenStringOffset;
    const TargetRow& row = kTargets[tuning][static_cast<int>(kind)][key.Tonic()];
    return std::span<const int>(row.notes.data(), row.count);
}

int TargetAt(ScaleKind kind, MusicKey key, int position, int openStringOffset) {
    const std::span<const int> targets = ScaleTargets(kind, key, openStringOffset);
    if (position < 0 || position >= static_cast<int>(targets.size())) {
        return 0;
    }
    return targets[position];
}

int DegreeCode(MusicKey key, int note) {
    const DegreePlace place = PlaceInKey(key, note);
    return (place.octave - kUndottedOctave + 1) * 10 + place.degree;
}

}  // namespace tonvara
