/*
 * Looks up the letter of a pitch class; the index is not checked, so it must be 0..11.
 */
#include "music/pitch_class.h"

#include <array>

namespace tonvara {
namespace {

constexpr std::array<std::string_view, 12> kLetters = {"C", "",  "D", "",  "E", "F",
                                                       "",  "G", "",  "A", "",  "B"};

}  // namespace

std::string_view NaturalLetter(int pitchClass) {
    return kLetters[pitchClass];
}

}  // namespace tonvara
