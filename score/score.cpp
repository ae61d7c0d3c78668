/*
 * Converts between note shapes and tick lengths, and works out pitches, bar lengths and fault
 * texts for the score's types.
 */
#include "score/score.h"

#include "music/degree.h"

namespace tonvara {

int ShapeTicks(const NoteShape& shape) {
    const int base = kTicksPerQuarter >> shape.underlines;
    int ticks = base;
    int added = base;
    // Each dot adds half of what was added before: one underline and one dot make 1/2 + 1/4 of a
    // quarter.
    for (int i = 0; i < shape.dots; ++i) {
        added /= 2;
        ticks += added;
    }
    return ticks + shape.dashes * kTicksPerQuarter;
}

std::optional<NoteShape> ShapeForTicks(int ticks) {
    // Whole quarters are written with dashes, so three quarters give two dashes and no dot. The
    // search below tries no dashes, so two and a half quarters give nullopt.
    if (ticks >= kTicksPerQuarter && ticks % kTicksPerQuarter == 0) {
        return NoteShape{0, 0, ticks / kTicksPerQuarter - 1};
    }
    for (int underlines = 0; underlines <= 3; ++underlines) {
        for (int dots = 0; dots <= 2; ++dots) {
            const NoteShape shape{underlines, dots, 0};
            if (ShapeTicks(shape) == ticks) {
                return shape;
            }
        }
    }
    return std::nullopt;
}

int ScoreNote::Note() const {
    return NoteOfDegree(key, degree, octave) + alteration;
}

int Bar::FilledTicks() const {
    int ticks = 0;
    for (const ScoreNote& note : notes) {
        ticks += note.ticks;
    }
    return ticks;
}

std::string ScoreFault::Text() const {
    if (line <= 0) {
        return message;
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column) + ": " + message;
}

}  // namespace tonvara
