#pragma once
// A piece as a numbered-notation (jianpu) score: bars of notes and rests, each note a degree
// of the key in force ("1 = D") with a sharp or flat, its octave, and its written length.
// Plain C++; the readers (score/jianpu_text.h, score/musicxml_reader.h) build it, the score
// view draws it and the follower plays along with its performance (score/performance.h).
//
// Lengths are ticks, kTicksPerQuarter to the quarter note, which keeps triplets and
// thirty-seconds whole. A written note is drawn from its shape: a quarter is a bare digit,
// each underline halves it, each dot adds half of what it had, each dash after it holds it
// one more quarter.

#include <optional>
#include <string>
#include <vector>

#include "music/key.h"
#include "music/string_mode.h"

namespace tonvara {

inline constexpr int kTicksPerQuarter = 480;
// The octave of an unmarked degree: its tonic lies between C4 and B4 (music/degree.h).
inline constexpr int kMiddleScoreOctave = 4;

// How a note or rest is written, from which its length follows unless the source gave one.
struct NoteShape {
    int underlines = 0;  // 0 quarter, 1 eighth, 2 sixteenth, 3 thirty-second
    int dots = 0;        // 0..2
    int dashes = 0;      // quarters held on after a quarter note

    friend bool operator==(const NoteShape&, const NoteShape&) = default;
};

// Ticks of a shape: (quarter >> underlines) * (2 - 2^-dots) + dashes quarters.
int ShapeTicks(const NoteShape& shape);
// The plainest shape of a length (no dots where dashes do), or none when no shape has it
// (a triplet's note, say).
std::optional<NoteShape> ShapeForTicks(int ticks);

struct ScoreNote {
    bool rest = false;
    int degree = 0;                   // 1..7 for a note, 0 for a rest
    int alteration = 0;               // -1 flat, +1 sharp (-2, +2 double)
    int octave = kMiddleScoreOctave;  // the octave of the tonic it counts from
    MusicKey key;                     // the key it is written under
    NoteShape shape;
    int ticks = 0;            // its length; the shape's unless the source said otherwise
    int startTick = 0;        // from the start of its bar
    bool tiedToNext = false;  // sounds on into the next note, which has the same pitch
    // A tuplet's number (3 for a triplet: three notes in the time of two), 0 outside one. Its
    // last note ends the group, so two groups side by side stay apart.
    int tuplet = 0;
    bool endsTuplet = false;
    int line = 0;  // where the text format wrote it (1-based), 0 from MusicXML
    int column = 0;

    // Octave dots: above (positive) or below (negative) the digit.
    int OctaveDots() const { return octave - kMiddleScoreOctave; }
    // Its note index (A4 = 48); meaningless for a rest.
    int Note() const;

    friend bool operator==(const ScoreNote&, const ScoreNote&) = default;
};

struct TimeSignature {
    int beats = 4;     // the upper number
    int beatUnit = 4;  // the lower number: 2, 4, 8 or 16

    int BarTicks() const { return beats * kTicksPerQuarter * 4 / beatUnit; }
    int BeatTicks() const { return kTicksPerQuarter * 4 / beatUnit; }
    friend bool operator==(const TimeSignature&, const TimeSignature&) = default;
};

struct Bar {
    int number = 1;  // counted from 1, a pickup bar included
    TimeSignature time;
    MusicKey key;              // in force at the bar's start
    double quarterBpm = 0.0;   // the tempo in force at the bar's start (quarters a minute)
    bool repeatStart = false;  // |:
    bool repeatEnd = false;    // :|
    bool finalLine = false;    // || after the bar
    // A first or second ending (volta): the passes through its repeat the bar is played in
    // ({1}, {2}, {1, 2}, …, ascending); empty for a bar every pass plays.
    std::vector<int> endingPasses;
    std::vector<ScoreNote> notes;

    int FilledTicks() const;
    friend bool operator==(const Bar&, const Bar&) = default;
};

inline constexpr double kDefaultQuarterBpm = 72.0;
inline constexpr double kLowestScoreBpm = 20.0;
inline constexpr double kHighestScoreBpm = 400.0;

struct Score {
    std::string title;
    // The open strings' degrees (弦式), where the score gives them.
    std::optional<StringMode> strings;
    std::vector<Bar> bars;

    // The key, time and tempo at the start.
    MusicKey Key() const { return bars.empty() ? MusicKey() : bars.front().key; }
    TimeSignature Time() const { return bars.empty() ? TimeSignature{} : bars.front().time; }
    double QuarterBpm() const {
        return bars.empty() ? kDefaultQuarterBpm : bars.front().quarterBpm;
    }
    friend bool operator==(const Score&, const Score&) = default;
};

// What a reader says of a score: one sentence, with the place at fault where there is one.
struct ScoreFault {
    int line = 0;    // 1-based; 0 when the fault has no place (a file that cannot be read)
    int column = 0;  // 1-based, in characters
    std::string message;

    // "line 3, column 7: …", or the message alone.
    std::string Text() const;
};

// A reader's answer: a score, or the fault; `notes` says what was read past (MusicXML's
// chords and second voices, say), one sentence each.
struct ScoreReadResult {
    std::optional<Score> score;
    ScoreFault fault;
    std::vector<std::string> notes;
};

}  // namespace tonvara
