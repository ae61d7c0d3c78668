#pragma once
// The practice window's two pictures, drawn into any rectangle of any painter (the window, or an
// image for export): the session's degrees and notes, and the history by day.

#include <QPainter>
#include <QRectF>
#include <cstdint>
#include <vector>

#include "app/texts/ui_language.h"
#include "history/history_days.h"
#include "music/degree.h"
#include "practice/practice_session.h"

namespace tonvara {

// The colour of a deviation: green in tune (within 5 cents), amber within 15, red beyond.
QColor DeviationColour(double cents);

// A step above the tonic in a notation: "3", "#4", "mi", "#fa", "b7", "bsi"...
QString DegreeLabel(int step, Notation notation);

// One bar of the session view: a degree of the scale, its octaves together.
struct DegreeBar {
    int step = 0;  // semitones above the tonic
    QString label;
    int count = 0;
    double meanCents = 0.0;
    double sdCents = 0.0;
};

// The session's bars, from the tonic up, their deviations from the references of `shownIn`.
std::vector<DegreeBar> SessionBars(const PracticeSession& session, Notation notation,
                                   const IntonationProfile& shownIn);

// A bar per degree heard (mean, and mean +- standard deviation as a whisker, the count under
// it), and below them each steady note as a line at its deviation along the session's time, all
// from the references of `shownIn`. Without notes, what to do to have some: play.
void PaintSession(QPainter& painter, const QRectF& area, const PracticeSession* session,
                  Notation notation, UiLanguage language, const IntonationProfile& shownIn);

// Days firstDay..lastDay (Julian day numbers): a line per degree of the scale, the mean
// absolute deviation as a thick line and the scale-training averages as diamonds.
void PaintHistory(QPainter& painter, const QRectF& area, const std::vector<DayFigures>& days,
                  std::int64_t firstDay, std::int64_t lastDay, Notation notation,
                  UiLanguage language);

// The line an exported picture carries above it, saying what it shows, this tall.
inline constexpr double kPictureCaptionHeight = 28.0;
void PaintPictureCaption(QPainter& painter, const QRectF& area, const QString& caption);

}  // namespace tonvara
