#include "training/fingerboard.h"

#include <array>
#include <cmath>
#include <string>

#include "training/scale_model.h"

namespace tonvara {
namespace {

// Open strings in semitones above C.
constexpr std::array<int, 2> kOpenAboveC = {2, 9};  // D, A

constexpr std::array<std::string_view, 12> kLettersFromC = {"C", "",  "D", "",  "E", "F",
                                                            "",  "G", "",  "A", "",  "B"};

int AboveC(FingerString string, int semitones) {
    return (kOpenAboveC[static_cast<int>(string)] + semitones) % 12;
}

}  // namespace

int FingerboardGeometry::Y(int n) const {
    return static_cast<int>((1.0 - std::pow(2.0, -n / 12.0)) * length) + kNutY;
}

FingerboardGeometry FingerboardGeometryFor(int top, int bottom) {
    FingerboardGeometry g;
    g.h = bottom - top - kNutY;
    g.length = static_cast<int>(g.h / (1.0 - std::pow(2.0, -19.0 / 12.0)));
    const int smallestGap =
        static_cast<int>((std::pow(2.0, -17.0 / 12.0) - std::pow(2.0, -18.0 / 12.0)) * g.length);
    g.ry = smallestGap / 2;
    g.rx = (4 * g.ry) / 3;
    return g;
}

int StringDegree(FingerString string, int semitones) {
    return MajorDegree(AboveC(string, semitones));
}

std::string_view StringNoteLabel(FingerString string, int semitones) {
    return kLettersFromC[AboveC(string, semitones)];
}

std::vector<FingerMarker> FingerboardMarkers(int keyOffset, bool pressed) {
    std::vector<FingerMarker> markers;
    for (int n = 0; n < kFingerboardPositions; ++n) {
        for (FingerString string : {FingerString::Inner, FingerString::Outer}) {
            if (pressed) {
                const std::string_view letter = StringNoteLabel(string, n);
                markers.push_back(
                    {string, n, letter.empty() ? "#/b" : std::string(letter), letter.empty()});
            } else if (const int degree = StringDegree(string, n + keyOffset); degree != 0) {
                markers.push_back({string, n, std::to_string(degree), false});
            }
        }
    }
    return markers;
}

}  // namespace tonvara
