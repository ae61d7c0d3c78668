#pragma once
// The history as comma-separated values for a spreadsheet: one row per degree and octave of
// each session, or one row per note. Sessions are named by their start in UTC
// ("2026-12-16T07:30:00Z"), keys as scale training names them ("D", "bB"), degrees in jianpu
// with the note's own octave, as --report writes them, notes by their index and their name
// ("#F4"). Every cents figure is from the references of one profile, `shownIn`, which each row
// names as the history names profiles ("equal", "just", a Scala file's path); times of notes
// count from their session's start.

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

#include "history/history_records.h"

namespace tonvara {

// "session_start,key,profile,a4,source,degree,octave,count,seconds,mean_cents,sd_cents,
// trend_cents_per_minute,played_along"; degrees of sessions not given are left out.
// played_along is the name of the file played along with, quoted where it must be; empty for
// none.
void WriteDegreesCsv(std::ostream& out, const std::vector<StoredSession>& sessions,
                     const std::vector<StoredDegree>& degrees,
                     const IntonationProfile& shownIn = {});
// "session_start,key,profile,source,start_seconds,seconds,degree,octave,note,note_name,
// mean_cents,vibrato_cents,played_along"
void WriteNotesCsv(std::ostream& out, const std::vector<StoredSession>& sessions,
                   const std::vector<StoredNote>& notes, const IntonationProfile& shownIn = {});

std::string UtcTimestamp(std::int64_t ms);

// A session held in memory in the form the history reads back, as session `id`.
StoredSession StoredFrom(const PracticeSession& session, std::int64_t id, std::int64_t startedMs,
                         std::int64_t nowMs);
std::vector<StoredDegree> StoredDegreesFrom(const PracticeSession& session, std::int64_t id);
std::vector<StoredNote> StoredNotesFrom(const PracticeSession& session, std::int64_t id);

}  // namespace tonvara
