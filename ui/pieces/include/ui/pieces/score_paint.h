#pragma once
// A score drawn in numbered notation as players read it: digits, sharps and flats before them,
// octave dots above and below, underlines for eighths and sixteenths joined within a beat,
// augmentation dots, dashes, ties, a tuplet's bracket with its number, bar lines and repeat signs,
// the title and the key, time, tempo and string mode at the top (and where they change). Over it,
// what a run has said: the note being played marked, each played note coloured by its deviation
// with its cents under it (and, played in time, how early or late it came), missed notes crossed,
// a "+" after a note where notes the score does not have were played,
// each bar's mean deviation under it with its worst note ringed, and the bars chosen to loop.

#include <QPainter>
#include <cmath>
#include <vector>

#include "score/score.h"
#include "ui/pieces/score_layout.h"

namespace tonvara {

struct NoteMark {
    enum class State { None, Played, Missed } state = State::None;
    double cents = 0.0;       // when played
    double lagSeconds = NAN;  // played in time: after (positive) or before its beat
    bool worstOfBar = false;  // the bar's note furthest off
    int extrasAfter = 0;      // notes the score does not have, played after it
};

// A bar's mean deviation, written under it once something of it was played.
struct BarMark {
    bool played = false;
    double meanAbsCents = 0.0;
};

struct ScoreMarks {
    std::vector<std::vector<NoteMark>> notes;  // [bar][note], empty for none
    std::vector<BarMark> bars;                 // [bar], empty for none
    int currentBar = -1;                       // the note the player is at; -1 for none
    int currentNote = -1;
    int loopFirst = -1;  // the bars chosen to loop, both included; -1 for none
    int loopLast = -1;
    int cursorBar = -1;  // the keyboard's bar, framed while the view has the focus
};

// The heading's text: "1=D  2/4  ♩=60  15弦".
QString ScoreHeading(const Score& score);

void PaintScore(QPainter& painter, const ScoreLayout& layout, const Score& score,
                const ScoreMarks& marks);

}  // namespace tonvara
