/*
 * Turns notation indexes and scale degrees into display names through a table with a row per
 * notation and a column per degree.
 */
#include "music/degree.h"

#include <algorithm>
#include <array>

namespace tonvara {
namespace {

constexpr std::string_view kNotInScale = ":";
constexpr std::array<std::array<std::string_view, kDegreeCount>, kNotationCount> kNames = {{
    {"1", "2", "3", "4", "5", "6", "7"},
    {"do", "re", "mi", "fa", "so", "la", "si"},
    {"c", "d", "e", "f", "g", "a", "b"},
}};

}  // namespace

Notation NotationAt(int index) {
    return static_cast<Notation>(std::clamp(index, 0, kNotationCount - 1));
}

std::string_view DegreeName(int degree, Notation notation) {
    if (degree == kNoDegree) {
        return kNotInScale;
    }
    // Degrees count from 1, columns from 0: degree 5 in Solfege reads column 4, "so".
    return kNames[static_cast<int>(notation)][degree - 1];
}

}  // namespace tonvara
