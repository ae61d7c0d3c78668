#pragma once
// Equal-tempered note table and pitch arithmetic shared by every part that names,
// sounds or measures a note.
//
// Note index: 0 = A0, 48 = A4, 87 = C8, one step per semitone; the table has rows 0..175.
// Callers bring an index into range with ClampNoteIndex() before a row lookup; the display
// helpers instead show the sentinels "#G0" (below 0) and "#C8" (88 and above). Names do not
// depend on the reference A4, frequencies do.

#include <array>
#include <string_view>

namespace tonvara {

inline constexpr int kNoteCount = 176;
// The reference A4 in Hz: its default and the range the player may choose from.
inline constexpr double kDefaultFreqOfA4 = 440.0;
inline constexpr double kLowestFreqOfA4 = 435.0;
inline constexpr double kHighestFreqOfA4 = 445.0;
inline constexpr int kFirstNamedNote = 0;
inline constexpr int kLastNamedNote = 87;
inline constexpr int kA4Index = 48;
inline constexpr std::string_view kBelowRangeName = "#G0";
inline constexpr std::string_view kAboveRangeName = "#C8";

struct NoteEntry {
    double frequency = 0.0;           // Hz, from the table's reference A4
    std::array<char, 8> shortName{};  // axis label: "A0", "C1", or "#" for every black key
    std::array<char, 8> fullName{};   // "A4", "#C/bD4", ...

    std::string_view ShortName() const { return shortName.data(); }
    std::string_view FullName() const { return fullName.data(); }
};

// One whole table of 176 rows built from one reference A4. It never changes once built, so any
// thread may read it without a lock.
class NoteTable {
  public:
    explicit NoteTable(double freqOfA4 = kDefaultFreqOfA4);

    double FreqOfA4() const { return freqOfA4_; }
    // Row index, 0..175.
    const NoteEntry& Row(int index) const { return rows_[index]; }
    // Frequency in Hz of row index (0..175).
    double NoteFrequency(int index) const { return rows_[index].frequency; }
    // Nearest-note offset of f from this table's A4, plus 48; may lie outside 0..175.
    int FrequencyToNoteIndex(double f) const;

  private:
    double freqOfA4_;
    std::array<NoteEntry, kNoteCount> rows_;
};

// Equal-tempered frequency in Hz of any note index (also outside the table) from a reference A4.
double EqualTemperedFrequency(double freqOfA4, int index);

// 1200 * ln(f / ref) / ln 2: positive when f is above ref.
double CentsBetween(double f, double ref);

// Whole semitones nearest to a cents value: +-49.5, truncate, integer-divide by 100.
int NearestNoteOffset(double cents);

// f * 2^(cents / 1200).
double ShiftByCents(double f, double cents);

// Brings any note index to the nearest row of the table (0..175).
int ClampNoteIndex(int index);

// Full name of a note index for display: the row's fullName for 0..87, else a sentinel.
std::string_view NoteDisplayName(int index);
// Axis label: the row's shortName for 0..87, else a sentinel.
std::string_view NoteShortDisplayName(int index);

}  // namespace tonvara
