#include "ui/panel/reading_display.h"

#include <cmath>

#include "music/note_table.h"
#include "ui/common/ui_text.h"
#include "ui/panel/cents_figure.h"

namespace tonvara {
namespace {

const QColor kInTune(0, 128, 0);
const QColor kNearlyInTune(196, 96, 0);
const QColor kOutOfTune(255, 0, 0);
const QColor kNoPitch(128, 128, 128);

bool Precise(const PitchReading& reading) {
    return reading.mode == AnalysisMode::Precision;
}

}  // namespace

QString NoteNameText(int noteIndex) {
    return UiText(NoteDisplayName(noteIndex));
}

QColor NoteNameColour(double deviationCents) {
    const double d = std::abs(deviationCents);
    if (d < 15.0)
        return kInTune;
    if (d < 30.0)
        return kNearlyInTune;
    return kOutOfTune;
}

void ReadingDisplay::SetReference(const DegreeReference& degrees, const QString& caption) {
    degrees_ = degrees;
    caption_ = caption;
}

void ReadingDisplay::Take(const PitchReading& heard) {
    PitchReading reading = heard;
    if (reading.hasPitch) {
        reading.deviationCents =
            degrees_.FromEqualDeviation(reading.deviationCents, reading.noteIndex);
        reading.vibratoCentreCents =
            degrees_.FromEqualDeviation(reading.vibratoCentreCents, reading.noteIndex);
    }
    // A precision reading is already the window's mean pitch: a new note is shown at once, and
    // a held one as the mean of its last two readings, which evens out where in its cycle
    // each window caught a vibrato; once a whole cycle of the vibrato is known, as its centre
    // over that cycle, which nothing leans. The first window of a new note may still hold the
    // end of the last one, so the note's second reading replaces it instead of being averaged
    // with it.
    const bool sameNote = reading_.hasPitch && reading.hasPitch && Precise(reading_) &&
                          reading_.noteIndex == reading.noteIndex;
    const bool settled = sameNote && readingsOfNote_ >= 2;
    readingsOfNote_ = sameNote ? readingsOfNote_ + 1 : 1;
    const double previous = reading_.deviationCents;
    reading_ = reading;
    if (!reading.hasPitch)
        smoothed_ = 0.0;
    else if (Precise(reading) && settled && reading.hasVibratoCentre)
        smoothed_ = reading.vibratoCentreCents;
    else if (Precise(reading))
        smoothed_ = settled ? 0.5 * (previous + reading.deviationCents) : reading.deviationCents;
}

QString ReadingDisplay::NoteText() const {
    return reading_.hasPitch ? NoteNameText(reading_.noteIndex) : QStringLiteral("--");
}

QColor ReadingDisplay::NoteColour() const {
    if (!reading_.hasPitch)
        return kNoPitch;
    // In the precision analysis the colour follows the figure the meter writes, in tenths.
    return NoteNameColour(Precise(reading_) ? RoundedToTenth(smoothed_) : reading_.deviationCents);
}

MeterReading ReadingDisplay::Meter() const {
    if (Precise(reading_))
        return {.hasPitch = reading_.hasPitch,
                .cents = smoothed_,
                .smoothed = true,
                .tenths = true,
                .vibratoWidthCents = reading_.vibratoWidthCents,
                .vibratoRateHz = reading_.vibratoRateHz,
                .caption = caption_};
    return {.hasPitch = reading_.hasPitch, .cents = reading_.deviationCents, .caption = caption_};
}

}  // namespace tonvara
