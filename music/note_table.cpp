/*
 * Builds the table of note frequencies and names for one reference A4, and converts between
 * frequencies, cents and note indices. Only the frequencies depend on the reference; each table
 * copies its names from a shared compile-time set, which the display functions read directly.
 * Looking up a frequency measures its cents from A4, rounds them to semitones and adds A4's index.
 */
#include "music/note_table.h"

#include <algorithm>
#include <cmath>

namespace tonvara {
namespace {

constexpr std::array<std::string_view, 12> kShortStems = {"A", "#", "B", "C", "#", "D",
                                                          "#", "E", "F", "#", "G", "#"};
constexpr std::array<std::string_view, 12> kFullStems = {
    "A", "#A/bB", "B", "C", "#C/bD", "D", "#D/bE", "E", "F", "#F/bG", "G", "#G/bA"};

using Name = std::array<char, 8>;

// Stem followed by the decimal octave number, cut to the field's 7 characters.
constexpr Name StemAndOctave(std::string_view stem, int octave) {
    Name name{};
    std::size_t n = 0;
    for (char c : stem)
        name[n++] = c;
    char digits[4]{};
    int count = 0;
    // Digits come out last first and are copied back in reverse. The do-while makes octave 0 yield
    // "0" rather than nothing.
    do {
        digits[count++] = static_cast<char>('0' + octave % 10);
        octave /= 10;
    } while (octave > 0);
    // Stopping one short of the end leaves a terminating zero, which the display functions need to
    // find the length.
    while (count > 0 && n < name.size() - 1)
        name[n++] = digits[--count];
    return name;
}

struct NoteNames {
    std::array<Name, kNoteCount> shortNames{};
    std::array<Name, kNoteCount> fullNames{};
};

constexpr NoteNames BuildNames() {
    NoteNames names;
    for (int i = 0; i < kNoteCount; ++i) {
        // Index 2 (B0) gives 11 / 12 = 0 and index 3 (C1) gives 12 / 12 = 1.
        const int octave = (i + 9) / 12;  // the octave number changes at C
        const int pitchClass = i % 12;
        names.shortNames[i] = StemAndOctave(kShortStems[pitchClass], octave);
        // Every black key's short name is the "#" alone.
        if (names.shortNames[i][0] == '#')
            names.shortNames[i] = Name{'#'};
        names.fullNames[i] = StemAndOctave(kFullStems[pitchClass], octave);
    }
    return names;
}

// The names never depend on the reference A4, so they are made once, at compile time.
constexpr NoteNames kNames = BuildNames();

}  // namespace

NoteTable::NoteTable(double freqOfA4) : freqOfA4_(freqOfA4) {
    for (int i = 0; i < kNoteCount; ++i) {
        NoteEntry& row = rows_[i];
        row.frequency = EqualTemperedFrequency(freqOfA4, i);
        row.shortName = kNames.shortNames[i];
        row.fullName = kNames.fullNames[i];
    }
}

// The result is not clamped, so a frequency beyond the table gives an index outside it.
int NoteTable::FrequencyToNoteIndex(double f) const {
    return NearestNoteOffset(CentsBetween(f, freqOfA4_)) + kA4Index;
}

double EqualTemperedFrequency(double freqOfA4, int index) {
    return freqOfA4 * std::pow(2.0, (index - kA4Index) / 12.0);
}

double CentsBetween(double f, double ref) {
    return 1200.0 * std::log(f / ref) / std::log(2.0);
}

int NearestNoteOffset(double cents) {
    // The cast and the integer division both cut toward zero, so the bias takes the sign of the
    // cents: 60 gives 109 / 100 = 1, and -60 gives -109 / 100 = -1.
    const double biased = cents >= 0.0 ? cents + 49.5 : cents - 49.5;
    return static_cast<int>(biased) / 100;
}

double ShiftByCents(double f, double cents) {
    return f * std::pow(2.0, cents / 1200.0);
}

int ClampNoteIndex(int index) {
    return std::clamp(index, 0, kNoteCount - 1);
}

std::string_view NoteDisplayName(int index) {
    if (index < kFirstNamedNote)
        return kBelowRangeName;
    if (index > kLastNamedNote)
        return kAboveRangeName;
    // The view points into static storage, so it outlives every NoteTable.
    return kNames.fullNames[index].data();
}

std::string_view NoteShortDisplayName(int index) {
    if (index < kFirstNamedNote)
        return kBelowRangeName;
    if (index > kLastNamedNote)
        return kAboveRangeName;
    return kNames.shortNames[index].data();
}

}  // namespace tonvara
