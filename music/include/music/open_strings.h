#pragma once
// The two open strings. Nominally the erhu's inner D4 and outer A4; the player's open-string
// tuning moves both by the same number of semitones, an octave down to an octave up, and two of
// those tunings have names: the erhu's (no move) and the zhonghu's (G3-D4, a fifth down).

namespace tonvara {

inline constexpr int kInnerStringNote = 41;  // D4
inline constexpr int kOuterStringNote = 48;  // A4

inline constexpr int kLowestOpenStringOffset = -12;
inline constexpr int kHighestOpenStringOffset = 12;
inline constexpr int kErhuTuning = 0;
inline constexpr int kZhonghuTuning = -7;

struct OpenStrings {
    int inner = kInnerStringNote;
    int outer = kOuterStringNote;
};

// The open strings' note indices under a tuning (an offset in semitones).
constexpr OpenStrings TunedStrings(int offset) {
    return {kInnerStringNote + offset, kOuterStringNote + offset};
}

}  // namespace tonvara
