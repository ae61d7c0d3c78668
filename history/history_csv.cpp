/*
 * Exports stored practice history as two CSV tables, one of degrees and one of notes, and turns a
 * live session into the records they are made from. Both writers join each row to its session by
 * id and restate its equal-temperament cents in the profile to be shown. The three Stored
 * functions must be given the same id for one session, or its rows find no partner in that join.
 */
#include "history/history_csv.h"

#include <cstdio>
#include <ctime>
#include <map>
#include <ostream>

#include "history/profile_record.h"
#include "music/key.h"
#include "music/note_table.h"
#include "music/pitch_class.h"
#include "practice/profile_view.h"

namespace tonvara {
namespace {

// The map points into the caller's vector, which must outlive it and stay unchanged. If an id
// occurs twice, the later session wins.
std::map<std::int64_t, const StoredSession*> ById(const std::vector<StoredSession>& sessions) {
    std::map<std::int64_t, const StoredSession*> byId;
    for (const StoredSession& s : sessions)
        byId[s.id] = &s;
    return byId;
}

// Fills two columns, degree and octave, with the comma between them but none at either end.
std::string Degree(MusicKey key, DegreeSlot slot) {
    return std::string(JianpuName(slot.step)) + "," +
           std::to_string(OctaveNumber(NoteOfSlot(key, slot)));
}

// A field as CSV has it: quoted, with its quotes doubled, when it holds a comma, a quote or a
// line break.
std::string Field(const std::string& text) {
    // Text with none of these characters is returned bare; a"b becomes "a""b".
    if (text.find_first_of(",\"\r\n") == std::string::npos)
        return text;
    std::string quoted = "\"";
    for (char c : text) {
        quoted += c;
        if (c == '"')
            quoted += '"';
    }
    return quoted + '"';
}

}  // namespace

std::string UtcTimestamp(std::int64_t ms) {
    // Whole seconds only: 1500 ms gives 1970-01-01T00:00:01Z.
    const std::time_t seconds = static_cast<std::time_t>(ms / 1000);
    std::tm utc{};
    // The reentrant form fills the local tm instead of a buffer shared across the process.
    gmtime_r(&seconds, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

void WriteDegreesCsv(std::ostream& out, const std::vector<StoredSession>& sessions,
                     const std::vector<StoredDegree>& degrees, const IntonationProfile& shownIn) {
    out << "session_start,key,profile,a4,source,degree,octave,count,seconds,mean_cents,sd_cents,"
           "trend_cents_per_minute,played_along\n";
    // The profile column names the profile the cents are shown in, the same on each row, not the
    // one a session was practised under.
    const std::string profile = Field(ProfileRecordName(shownIn));
    const auto byId = ById(sessions);
    for (const StoredDegree& d : degrees) {
        const auto found = byId.find(d.session);
        // A degree whose session is not in the list is left out, since its start, key and A4 would
        // be unknown.
        if (found == byId.end())
            continue;
        const SessionRecord& s = found->second->record;
        const MusicKey key = s.setup.reference.Key();
        char figures[160];
        // The text carries its own commas at both ends, because Degree before it and the last
        // field after it bring none: 3 notes over 12.5 s with a mean of -4.2, a spread of 6 and a
        // trend of 0.5 give ",3,12.500,-4.20,6.00,0.500,". The view keeps the session's own
        // reference and changes the profile.
        std::snprintf(figures, sizeof figures, ",%d,%.3f,%.2f,%.2f,%.3f,", d.count, d.seconds,
                      InView(ViewReference(s.setup.reference, shownIn), d.equalMeanCents, d.slot),
                      d.sdCents, d.trendCentsPerMinute);
        char a4[16];
        std::snprintf(a4, sizeof a4, "%.1f", s.setup.reference.FreqOfA4());
        out << UtcTimestamp(s.startedMs) << ',' << KeyName(key) << ',' << profile << ',' << a4
            << ',' << SourceName(s.setup.source) << ',' << Degree(key, d.slot) << figures
            << Field(s.setup.playedAlong) << '\n';
    }
}

void WriteNotesCsv(std::ostream& out, const std::vector<StoredSession>& sessions,
                   const std::vector<StoredNote>& notes, const IntonationProfile& shownIn) {
    out << "session_start,key,profile,source,start_seconds,seconds,degree,octave,note,note_name,"
           "mean_cents,vibrato_cents,played_along\n";
    const std::string profile = Field(ProfileRecordName(shownIn));
    const auto byId = ById(sessions);
    for (const StoredNote& n : notes) {
        const auto found = byId.find(n.session);
        if (found == byId.end())
            continue;
        const SessionRecord& s = found->second->record;
        const MusicKey key = s.setup.reference.Key();
        const NoteEvent& e = n.event;
        char figures[160];
        std::snprintf(figures, sizeof figures, ",%.3f,%.3f,", e.startSeconds, e.seconds);
        char rest[160];
        std::snprintf(rest, sizeof rest, ",%.2f,%.2f,",
                      InView(ViewReference(s.setup.reference, shownIn), e.equalCents, e.slot),
                      e.vibratoWidthCents);
        // The source is the note's own, where the degree table uses the session's. Both number
        // buffers again bring the commas around them.
        out << UtcTimestamp(s.startedMs) << ',' << KeyName(key) << ',' << profile << ','
            << SourceName(e.source) << figures << Degree(key, e.slot) << ',' << e.note << ','
            << NoteDisplayName(e.note) << rest << Field(s.setup.playedAlong) << '\n';
    }
}

// The record copies the session's setup, so it does not depend on the session afterwards; nowMs
// becomes the end time.
StoredSession StoredFrom(const PracticeSession& session, std::int64_t id, std::int64_t startedMs,
                         std::int64_t nowMs) {
    StoredSession stored;
    stored.id = id;
    stored.endedMs = nowMs;
    stored.record = {.startedMs = startedMs, .setup = session.Setup()};
    return stored;
}

std::vector<StoredDegree> StoredDegreesFrom(const PracticeSession& session, std::int64_t id) {
    std::vector<StoredDegree> degrees;
    for (const auto& [slot, d] : session.Degrees()) {
        // The values are given by position, so their order must match the members of StoredDegree.
        // The mean is stored as the session keeps it, in equal temperament, and only converted on
        // export.
        degrees.push_back({id, slot, d.Count(), d.Seconds(),
                           static_cast<std::int64_t>(d.Readings()), d.MeanCents(), d.SdCents(),
                           d.TrendCentsPerMinute(), d.Histogram()});
    }
    return degrees;
}

std::vector<StoredNote> StoredNotesFrom(const PracticeSession& session, std::int64_t id) {
    std::vector<StoredNote> notes;
    // Events keep the session's order, each tagged with the id that leads back to its session.
    for (const NoteEvent& e : session.Notes())
        notes.push_back({id, e});
    return notes;
}

}  // namespace tonvara
