#pragma once
// How the practice playback changes the file's sound: its tempo, the pitch kept, and a
// transposition. Plain C++.

namespace tonvara {

inline constexpr int kSlowestTempoPercent = 50;
inline constexpr int kFastestTempoPercent = 150;
inline constexpr int kMostTransposeSemitones = 6;

struct TempoSetting {
    int percent = 100;  // of the file's own tempo, kSlowestTempoPercent ... kFastestTempoPercent
    int semitones = 0;  // up (positive) or down, at most kMostTransposeSemitones either way

    // The file as it is: played without processing, sample for sample.
    bool IsOriginal() const { return percent == 100 && semitones == 0; }
    bool operator==(const TempoSetting&) const = default;
};

// The setting with both values brought into their ranges.
TempoSetting Clamped(TempoSetting setting);

}  // namespace tonvara
