#pragma once
// What the practice history keeps, as its readers and writers see it. Times are milliseconds
// since the epoch (UTC).

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "music/degree_slot.h"
#include "practice/degree_statistics.h"
#include "practice/practice_session.h"

namespace tonvara {

// The intonation a piece's run is measured against, by the history's name for it.
inline constexpr char kEqualTemperament[] = "equal";

// A session as the history keeps it; of its profile only the name (history/profile_record.h).
struct SessionRecord {
    std::int64_t startedMs = 0;
    SessionSetup setup{};
};

struct StoredSession {
    std::int64_t id = 0;
    std::int64_t endedMs = 0;
    SessionRecord record;
};

struct StoredDegree {
    std::int64_t session = 0;
    DegreeSlot slot;
    int count = 0;
    double seconds = 0.0;
    std::int64_t readings = 0;
    double equalMeanCents = 0.0;  // from the degree's equal-tempered pitch
    double sdCents = 0.0;
    double trendCentsPerMinute = 0.0;
    std::array<std::uint32_t, kHistogramBins> histogram{};
};

struct StoredNote {
    std::int64_t session = 0;
    NoteEvent event;
};

struct TrainingNoteScore {
    int note = 0;              // the target's note index
    std::optional<int> cents;  // none: the note failed ("(NG)")
};

struct TrainingRunRecord {
    std::int64_t startedMs = 0;
    MusicKey key;
    std::string scale;                   // "seven" or "five"
    std::optional<double> averageCents;  // none: a note failed
    std::vector<TrainingNoteScore> notes;
};

struct StoredTrainingRun {
    std::int64_t id = 0;
    TrainingRunRecord record;
};

// One score note's result in a run of a piece.
struct PieceNoteResult {
    int bar = 1;                         // the bar's number in the score
    int note = 0;                        // the score note's note index
    std::string verdict;                 // "ok", "sharp", "flat" or "missed"
    std::optional<double> cents;         // from its reference, when it was played
    std::optional<double> onsetSeconds;  // in the take, when it was played
    std::optional<double> lagSeconds;    // behind (positive) its beat, in time only
};

// A run of a piece played along with, from its first bar to its last (the A–B loop's or the
// whole score's), each performed note's result in order.
struct PieceRunRecord {
    std::string path;  // the score file, the piece's identity
    std::string title;
    std::int64_t startedMs = 0;
    int tempoPercent = 100;
    std::string mode;  // "free" or "in time"
    MusicKey key;
    double freqOfA4 = kDefaultFreqOfA4;
    std::string profile = kEqualTemperament;
    int firstBar = 1;
    int lastBar = 1;
    int extraNotes = 0;
    std::vector<PieceNoteResult> notes;
};

struct StoredPieceRun {
    std::int64_t id = 0;
    PieceRunRecord record;
};

// A piece with runs, as the Practice window lists them.
struct StoredPiece {
    std::string path;
    std::string title;
    int runs = 0;
    std::int64_t lastMs = 0;  // when its latest run started
};

}  // namespace tonvara
