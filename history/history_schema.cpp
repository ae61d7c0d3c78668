#include "history_schema.h"

#include <array>

namespace tonvara {
namespace {

// Times are milliseconds since the epoch (UTC); a degree is its step above the tonic and the
// tonic's octave; a histogram is 50 little-endian 32-bit counts of 2-cent bins from -50.
constexpr std::array<std::string_view, 4> kVersion1 = {
    "CREATE TABLE sessions (id INTEGER PRIMARY KEY, started INTEGER NOT NULL, "
    "ended INTEGER NOT NULL, key INTEGER NOT NULL, a4 REAL NOT NULL, profile TEXT NOT NULL, "
    "tuning INTEGER NOT NULL, source TEXT NOT NULL)",
    "CREATE TABLE degrees (session INTEGER NOT NULL REFERENCES sessions(id) ON DELETE CASCADE, "
    "step INTEGER NOT NULL, tonic_octave INTEGER NOT NULL, count INTEGER NOT NULL, "
    "seconds REAL NOT NULL, readings INTEGER NOT NULL, mean_cents REAL NOT NULL, "
    "sd_cents REAL NOT NULL, trend_cents_per_minute REAL NOT NULL, histogram BLOB, "
    "PRIMARY KEY (session, step, tonic_octave))",
    "CREATE TABLE training_runs (id INTEGER PRIMARY KEY, started INTEGER NOT NULL, "
    "key INTEGER NOT NULL, scale TEXT NOT NULL, average_cents REAL)",
    "CREATE TABLE training_notes (run INTEGER NOT NULL REFERENCES training_runs(id) "
    "ON DELETE CASCADE, position INTEGER NOT NULL, note INTEGER NOT NULL, cents INTEGER, "
    "PRIMARY KEY (run, position))",
};

// The note events, and the time index the history view reads by.
constexpr std::array<std::string_view, 3> kVersion2 = {
    "CREATE TABLE notes (session INTEGER NOT NULL REFERENCES sessions(id) ON DELETE CASCADE, "
    "start_seconds REAL NOT NULL, seconds REAL NOT NULL, note INTEGER NOT NULL, "
    "step INTEGER NOT NULL, tonic_octave INTEGER NOT NULL, mean_cents REAL NOT NULL, "
    "vibrato_cents REAL NOT NULL)",
    "CREATE INDEX notes_by_session ON notes (session)",
    "CREATE INDEX sessions_by_start ON sessions (started)",
};

// Pieces played along with: a piece is known by its file's path; each run keeps its setting and
// every score note's result (a verdict "ok", "sharp", "flat" or "missed"; cents and onset where
// it was played; the lag behind its beat when it was played in time).
constexpr std::array<std::string_view, 4> kVersion3 = {
    "CREATE TABLE pieces (id INTEGER PRIMARY KEY, path TEXT NOT NULL UNIQUE, "
    "title TEXT NOT NULL)",
    "CREATE TABLE piece_runs (id INTEGER PRIMARY KEY, piece INTEGER NOT NULL REFERENCES "
    "pieces(id) ON DELETE CASCADE, started INTEGER NOT NULL, tempo_percent INTEGER NOT NULL, "
    "mode TEXT NOT NULL, key INTEGER NOT NULL, a4 REAL NOT NULL, profile TEXT NOT NULL, "
    "first_bar INTEGER NOT NULL, last_bar INTEGER NOT NULL, extra_notes INTEGER NOT NULL)",
    "CREATE TABLE piece_notes (run INTEGER NOT NULL REFERENCES piece_runs(id) ON DELETE "
    "CASCADE, position INTEGER NOT NULL, bar INTEGER NOT NULL, note INTEGER NOT NULL, "
    "verdict TEXT NOT NULL, cents REAL, onset_seconds REAL, lag_seconds REAL, "
    "PRIMARY KEY (run, position))",
    "CREATE INDEX piece_runs_by_piece ON piece_runs (piece, started)",
};

// The file a session was played along with (its name; empty for none).
constexpr std::array<std::string_view, 1> kVersion4 = {
    "ALTER TABLE sessions ADD COLUMN played_along TEXT NOT NULL DEFAULT ''",
};

// One meaning per figure. Until version 4 a note's and a degree's mean_cents were from the
// reference of the session's profile, and a note's start_seconds from the program's start; from
// version 5 on they are from the degree's equal-tempered pitch and from the session's start. The
// cents are converted by the step's data conversion (history_equal_conversion.h), which needs
// each profile's offsets; the start here, from the session's first note kept, the best a file
// that never knew its session's first second can tell.
// Each session's first start is taken before any is moved: a start read while the update
// runs would already be moved itself.
constexpr std::array<std::string_view, 4> kVersion5 = {
    "CREATE TEMP TABLE first_notes (session INTEGER PRIMARY KEY, first REAL NOT NULL)",
    "INSERT INTO first_notes SELECT session, MIN(start_seconds) FROM notes GROUP BY session",
    "UPDATE notes SET start_seconds = start_seconds - "
    "(SELECT first FROM first_notes WHERE first_notes.session = notes.session)",
    "DROP TABLE first_notes",
};

constexpr std::array<std::span<const std::string_view>, 5> kMigrations = {
    kVersion1, kVersion2, kVersion3, kVersion4, kVersion5};

}  // namespace

int CurrentHistoryVersion() {
    return static_cast<int>(kMigrations.size());
}

std::span<const std::string_view> HistoryMigration(int from) {
    return kMigrations[from];
}

}  // namespace tonvara
