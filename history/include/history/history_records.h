#pragma once
// What the practice history keeps, as its readers and writers see it. Times are milliseconds
// since the epoch (UTC).

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "practice/degree_slot.h"
#include "practice/degree_statistics.h"
#include "practice/practice_session.h"

namespace tonvara {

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
    double meanCents = 0.0;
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
    int key = 0;
    std::string scale;                   // "seven" or "five"
    std::optional<double> averageCents;  // none: a note failed
    std::vector<TrainingNoteScore> notes;
};

struct StoredTrainingRun {
    std::int64_t id = 0;
    TrainingRunRecord record;
};

}  // namespace tonvara
