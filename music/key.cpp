/*
 * Gives a key's texts by indexing two tables with its tonic in semitones above C, and turns a one-
 * or two-character name back into a key by adding its sign's shift to its letter's semitones.
 */
#include "music/key.h"

#include <array>
#include <cctype>

namespace tonvara {
namespace {

constexpr std::array<std::string_view, kKeyCount> kEntries = {
    "1 = C",     "1 = bD", "1 = D",  "1 = bE", "1 = E",  "1 = F",
    "1 = #F/bG", "1 = G",  "1 = bA", "1 = A",  "1 = bB", "1 = B"};
constexpr std::array<std::string_view, kKeyCount> kNames = {"C",  "bD", "D",  "bE", "E",  "F",
                                                            "bG", "G",  "bA", "A",  "bB", "B"};

}  // namespace

std::string_view KeyEntry(MusicKey key) {
    return kEntries[key.Tonic()];
}

std::optional<MusicKey> KeyFromName(std::string_view name) {
    if (name.empty() || name.size() > 2) {
        return std::nullopt;
    }
    int shift = 0;
    // Sets shift as a side effect, so the order of the calls below matters: the front is tried
    // only when the back is no sign.
    auto takeSign = [&shift](char c) {
        if (c == '#') {
            shift = 1;
        } else if (c == 'b') {
            shift = -1;
        }
        return shift != 0;
    };
    // A sign after the letter is read first, so that "bb" is B flat and "b" alone is B.
    if (name.size() == 2 && !takeSign(name.back()) && takeSign(name.front())) {
        name.remove_prefix(1);
    } else if (name.size() == 2 && shift != 0) {
        name.remove_suffix(1);
    }
    // Two characters left mean that neither was a sign, as in "CD".
    if (name.size() != 1) {
        return std::nullopt;
    }
    constexpr std::string_view kLetters = "cdefgab";
    const std::size_t letter =
        kLetters.find(static_cast<char>(std::tolower(static_cast<unsigned char>(name[0]))));
    if (letter == std::string_view::npos) {
        return std::nullopt;
    }
    constexpr std::array<int, 7> kNaturals = {0, 2, 4, 5, 7, 9, 11};
    // The sum runs from -1 for "Cb" to 12 for "B#"; "bb" gives 11 - 1 = 10, B flat.
    return MusicKey::OfTonic(kNaturals[letter] + shift);
}

std::string_view KeyName(MusicKey key) {
    return kNames[key.Tonic()];
}

}  // namespace tonvara
