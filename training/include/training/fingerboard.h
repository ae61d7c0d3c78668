#pragma once
// The fingerboard picture of scale training as numbers: where the 19 semitone positions of each
// string lie (spaced as on a real string), how large the markers are, and what each marker
// says, either the scale degree in the chosen key or, while the picture is held down, the
// letter name. The strings are read as tuned by the player's open-string tuning (an offset in
// semitones, music/open_strings.h): D and A on the erhu, G and D on the zhonghu.

#include <string>
#include <string_view>
#include <vector>

#include "music/key.h"

namespace tonvara {

inline constexpr int kFingerboardPositions = 19;  // semitones 0..18 above the open string
inline constexpr int kNutY = 20;

enum class FingerString { Inner = 0, Outer = 1 };

struct FingerboardGeometry {
    int h = 0;       // bottom - top - 20
    int length = 0;  // the whole string, of which semitones 0..19 span h
    int ry = 0;      // marker half-height: half the gap between semitones 17 and 18
    int rx = 0;      // marker half-width

    // Height of semitone n below the top: the nut at 20, semitone 19 at the bottom edge.
    int Y(int n) const;
};

// The geometry for a picture from `top` to `bottom` (exclusive).
FingerboardGeometry FingerboardGeometryFor(int top, int bottom);

// Degree (1..7) under "1 = key" of the pitch `semitones` above the open string, 0 when not in
// the key's major scale.
int StringDegree(MusicKey key, FingerString string, int semitones, int openStringOffset = 0);

// Letter of the pitch `semitones` above the open string, or "" between natural notes.
std::string_view StringNoteLabel(FingerString string, int semitones, int openStringOffset = 0);

struct FingerMarker {
    FingerString string;
    int position;      // 0..18
    std::string text;  // degree or letter, or "#/b"
    bool smallText;    // "#/b" is written in the smaller font
};

// The markers in drawing order: position 0 to 18, the inner string before the outer one.
// Pressed: every position with its letter name ("#/b" between natural notes). Otherwise the
// positions that are in the major scale of the key, with their degree.
std::vector<FingerMarker> FingerboardMarkers(MusicKey key, bool pressed, int openStringOffset = 0);

}  // namespace tonvara
