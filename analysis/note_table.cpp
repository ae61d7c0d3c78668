/*
 * Computes equal-tempered rows around the reference A4 and converts between frequencies, cents,
 * note indices and names. The free lookups share one instance built on first use. After a new
 * reference, FrequencyToNoteIndex follows at once but the row frequencies wait for BuildNoteTable.
 */
#include "analysis/note_table.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace tonvara {
namespace {

constexpr std::array<const char*, 12> kShortStems = {"A", "#", "B", "C", "#", "D",
                                                     "#", "E", "F", "#", "G", "#"};
constexpr std::array<const char*, 12> kFullStems = {
    "A", "#A/bB", "B", "C", "#C/bD", "D", "#D/bE", "E", "F", "#F/bG", "G", "#G/bA"};

}  // namespace

CDoreme::CDoreme() {
    // Passes itself, since calling Doreme() here would re-enter the static's unfinished
    // initialisation.
    BuildNoteTable(*this);
}

CDoreme& Doreme() {
    static CDoreme instance;
    return instance;
}

void BuildNoteTable(CDoreme& doreme) {
    const double a4 = doreme.FreqOfA4();
    for (int i = 0; i < kNoteCount; ++i) {
        NoteEntry& row = doreme.table_[i];
        row.frequency.store(a4 * std::pow(2.0, (i - 48) / 12.0), std::memory_order_relaxed);
        // Row 2 (B) gives 11 / 12 = 0, row 3 (C) gives 12 / 12 = 1.
        const int octave = (i + 9) / 12;  // the octave number changes at C
        const int pitchClass = i % 12;
        std::snprintf(row.shortName.data(), row.shortName.size(), "%s%d", kShortStems[pitchClass],
                      octave);
        // Ends the text after the sign, dropping the octave.
        if (row.shortName[0] == '#')
            row.shortName[1] = '\0';
        // The longest name, "#D/bE15" in row 174, fills the 8 bytes with its terminator.
        std::snprintf(row.fullName.data(), row.fullName.size(), "%s%d", kFullStems[pitchClass],
                      octave);
    }
}

double NoteFrequency(int index) {
    return Doreme().Row(index).frequency.load(std::memory_order_relaxed);
}

double CentsBetween(double f, double ref) {
    return 1200.0 * std::log(f / ref) / std::log(2.0);
}

int NearestNoteOffset(double cents) {
    // The bias follows the sign, so flat mirrors sharp: 50 cents becomes 99 and gives 0, 51
    // becomes 100 and gives 1, -51 gives -1.
    const double biased = cents >= 0.0 ? cents + 49.5 : cents - 49.5;
    return static_cast<int>(biased) / 100;
}

int FrequencyToNoteIndex(double f) {
    return NearestNoteOffset(CentsBetween(f, Doreme().FreqOfA4())) + kA4Index;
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
    // Rows 88 to 175 hold frequencies and names too, but display stops at C8.
    if (index > kLastNamedNote)
        return kAboveRangeName;
    return Doreme().Row(index).FullName();
}

std::string_view NoteShortDisplayName(int index) {
    if (index < kFirstNamedNote)
        return kBelowRangeName;
    if (index > kLastNamedNote)
        return kAboveRangeName;
    return Doreme().Row(index).ShortName();
}

}  // namespace tonvara
