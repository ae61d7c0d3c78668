#pragma once
// The take review's picture, drawn into any rectangle of any painter (the window, or an image
// for export): the take's pitch over time against the degree lines of its key, in the graph's
// notation, and each note as a box at its centre, coloured by how far off it is (as the
// Practice window colours a degree) and labelled with its cents; a note's slides as lines from
// the pitch they started at to the one they reached, a vibrato as a wave above its note with its
// rate, the note chosen in a frame of its own, and the playing position as a line.

#include <QPainter>
#include <QRectF>
#include <cstdint>
#include <optional>
#include <vector>

#include "app/texts/ui_language.h"
#include "music/degree.h"
#include "music/degree_reference.h"
#include "notes/played_note.h"

namespace tonvara {

// Where the picture's plot lies in its rectangle: room on the left for the degree labels and
// below for the time.
inline constexpr double kReviewLabelWidth = 46.0;
inline constexpr double kReviewTimeHeight = 22.0;

struct ReviewPicture {
    const std::vector<PlayedNote>* notes = nullptr;
    const std::vector<float>* contourHz = nullptr;  // one point per contour step
    std::int64_t contourFirst = 0;                  // its first point's index
    DegreeReference reference;
    Notation notation = Notation::Numbered;
    UiLanguage language = UiLanguage::English;
    // What is in view: seconds of the take, and cents above A4 from bottom to top.
    double fromSeconds = 0.0, toSeconds = 10.0;
    double lowCents = -1200.0, highCents = 1200.0;
    std::optional<std::size_t> chosen;  // the note in its frame
    std::optional<double> playingSeconds;
    // While the notes are still being found, or when the take had none.
    bool finding = false;
};

void PaintTakeReview(QPainter& painter, const QRectF& area, const ReviewPicture& picture);

// The pitch range that holds every note of the take, with a margin; an octave about A4 when
// there are none.
void PitchRangeOf(const std::vector<PlayedNote>& notes, double a4, double& lowCents,
                  double& highCents);

// Where in the picture drawn into `area` a note's box lies, for finding the note a click is on;
// and the second of the take at `x`.
QRectF NoteBox(const QRectF& area, const ReviewPicture& picture, const PlayedNote& note);
double SecondsAt(const QRectF& area, const ReviewPicture& picture, double x);

}  // namespace tonvara
