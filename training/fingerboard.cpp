/*
 * Computes pixel heights and marker texts for the fingerboard picture, keeping no state between
 * calls. FingerboardGeometryFor fits the string to the picture, and Y places a semitone on the
 * result. Degrees and letters both start from NoteAt, so a tuning offset shifts them together.
 */
#include "training/fingerboard.h"

#include <cmath>
#include <string>

#include "music/degree.h"
#include "music/open_strings.h"
#include "music/pitch_class.h"

namespace tonvara {
namespace {

int NoteAt(FingerString string, int semitones, int openStringOffset) {
    const OpenStrings strings = TunedStrings(openStringOffset);
    return (string == FingerString::Inner ? strings.inner : strings.outer) + semitones;
}

}  // namespace

int FingerboardGeometry::Y(int n) const {
    // The sounding part shrinks to 2^(-n/12) of the string: semitone 12 lies half the length below
    // the nut.
    return static_cast<int>((1.0 - std::pow(2.0, -n / 12.0)) * length) + kNutY;
}

FingerboardGeometry FingerboardGeometryFor(int top, int bottom) {
    FingerboardGeometry g;
    g.h = bottom - top - kNutY;
    // From 0 to 420, h is 400, length 600, the smallest gap 12, ry 6 and rx 8.
    g.length = static_cast<int>(g.h / (1.0 - std::pow(2.0, -19.0 / 12.0)));
    // Gaps narrow down the string, so markers that fit between the last two positions fit
    // everywhere.
    const int smallestGap =
        static_cast<int>((std::pow(2.0, -17.0 / 12.0) - std::pow(2.0, -18.0 / 12.0)) * g.length);
    g.ry = smallestGap / 2;
    g.rx = (4 * g.ry) / 3;
    return g;
}

int StringDegree(MusicKey key, FingerString string, int semitones, int openStringOffset) {
    return PlaceInKey(key, NoteAt(string, semitones, openStringOffset)).degree;
}

std::string_view StringNoteLabel(FingerString string, int semitones, int openStringOffset) {
    return NaturalLetter(PitchClass(NoteAt(string, semitones, openStringOffset)));
}

std::vector<FingerMarker> FingerboardMarkers(MusicKey key, bool pressed, int openStringOffset) {
    std::vector<FingerMarker> markers;
    for (int n = 0; n < kFingerboardPositions; ++n) {
        for (FingerString string : {FingerString::Inner, FingerString::Outer}) {
            if (pressed) {
                const std::string_view letter = StringNoteLabel(string, n, openStringOffset);
                markers.push_back(
                    {string, n, letter.empty() ? "#/b" : std::string(letter), letter.empty()});
            } else if (const int degree = StringDegree(key, string, n, openStringOffset);
                       degree != kNoDegree) {
                // Positions outside the key are skipped, so an index into the list does not give
                // the position.
                markers.push_back({string, n, std::to_string(degree), false});
            }
        }
    }
    return markers;
}

}  // namespace tonvara
