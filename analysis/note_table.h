#pragma once
// Equal-tempered note table and pitch arithmetic shared by every part that names,
// sounds or measures a note.
//
// Note index: 0 = A0, 48 = A4, 87 = C8, one step per semitone; the table has rows 0..175.
// Callers bring an index into range with ClampNoteIndex() before NoteFrequency(); the
// display helpers instead show the sentinels "#G0" (below 0) and "#C8" (88 and above).

#include <array>
#include <atomic>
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
// Nominal open-string notes of the erhu (inner D4, outer A4) before the open-string offset.
inline constexpr int kInnerStringNote = 41;
inline constexpr int kOuterStringNote = 48;
inline constexpr std::string_view kBelowRangeName = "#G0";
inline constexpr std::string_view kAboveRangeName = "#C8";

struct NoteEntry {
    // Written on the UI thread while the analysis worker may read it, hence atomic; a pass
    // that overlaps a rebuild may mix old and new rows, which is harmless.
    std::atomic<double> frequency{0.0};
    std::array<char, 8> shortName{};  // axis label: "A0", "C1", or "#" for every black key
    std::array<char, 8> fullName{};   // "A4", "#C/bD4", ...

    std::string_view ShortName() const { return shortName.data(); }
    std::string_view FullName() const { return fullName.data(); }
};

// Owner of the reference A4 and the note table; one program-wide instance (Doreme()).
class CDoreme {
  public:
    CDoreme();
    virtual ~CDoreme() = default;
    CDoreme(const CDoreme&) = delete;
    CDoreme& operator=(const CDoreme&) = delete;

    double FreqOfA4() const { return freqOfA4_.load(std::memory_order_relaxed); }
    // Does not rebuild the table; call BuildNoteTable() afterwards, as every writer does.
    void SetFreqOfA4(double hz) { freqOfA4_.store(hz, std::memory_order_relaxed); }

    const NoteEntry& Row(int index) const { return table_[index]; }

    // Graph-related state kept beside the reference, as the graph and harmonics dialog share it.
    int harmonicsKind = 0;  // 0 by order, 1 by interval
    int innerHarmonicShift = 0;
    int outerHarmonicShift = 0;
    bool scaleDirty = true;

  private:
    friend void BuildNoteTable(CDoreme&);
    std::atomic<double> freqOfA4_{kDefaultFreqOfA4};
    std::array<NoteEntry, kNoteCount> table_;
};

// The program-wide instance, built with 440 Hz before anything else uses it.
CDoreme& Doreme();

// Recomputes all 176 rows from the object's reference frequency.
void BuildNoteTable(CDoreme& doreme);

// Frequency in Hz of row index (0..175) of the program-wide table.
double NoteFrequency(int index);

// 1200 * ln(f / ref) / ln 2: positive when f is above ref.
double CentsBetween(double f, double ref);

// Whole semitones nearest to a cents value: +-49.5, truncate, integer-divide by 100.
int NearestNoteOffset(double cents);

// Nearest-note offset from the current A4, plus 48; may lie outside 0..175.
int FrequencyToNoteIndex(double f);

// f * 2^(cents / 1200).
double ShiftByCents(double f, double cents);

// Brings any note index to the nearest row of the table (0..175).
int ClampNoteIndex(int index);

// Full name of a note index for display: the row's fullName for 0..87, else a sentinel.
std::string_view NoteDisplayName(int index);
// Axis label: the row's shortName for 0..87, else a sentinel.
std::string_view NoteShortDisplayName(int index);

}  // namespace tonvara
