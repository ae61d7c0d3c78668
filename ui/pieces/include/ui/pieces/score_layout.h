#pragma once
// Where a score's bars and notes stand on the page of the score view, in numbered notation:
// the title and the key, time, tempo and string mode at the top, then the bars in lines as wide
// as the page, each note in a cell as wide as its length asks (a quarter note's cell, less for
// eighths and sixteenths), a dash in a quarter's cell of its own after its note. In units of
// the digits' size, so the same layout serves every size and pixel density.

#include <QRectF>
#include <vector>

#include "score/score.h"

namespace tonvara {

struct NoteCell {
    QRectF digit;                // the digit's box
    std::vector<QRectF> dashes;  // each dash's box after it
};

struct BarCell {
    QRectF box;    // from the bar line before it to the one after it, a line's height
    int line = 0;  // the line of the page it stands on
    std::vector<NoteCell> notes;
};

struct ScoreLayout {
    double unit = 20.0;  // the digits' size in pixels
    QRectF title;
    QRectF heading;  // 1=D 4/4 ♩=72 15弦
    std::vector<BarCell> bars;
    double height = 0.0;  // of the whole page
};

// The layout of `score` on a page `width` pixels wide with digits `unit` pixels high.
ScoreLayout LayOutScore(const Score& score, double width, double unit);

// The bar whose box holds `point`, -1 for none.
int BarAt(const ScoreLayout& layout, QPointF point);

}  // namespace tonvara
