/*
 * Turns the latest pitch reading into a note name, a colour and a meter value. Take stores the
 * reading and updates the smoothed deviation; the getters only read those two members, so a new
 * reading shows once Take has run.
 */
#include "ui/reading_display.h"

#include <cmath>

#include "music/note_table.h"
#include "ui/ui_text.h"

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
    // The sign is dropped, so flat and sharp notes colour alike: -14.9 is green, 15.0 orange, 30.0
    // red.
    const double d = std::abs(deviationCents);
    if (d < 15.0)
        return kInTune;
    if (d < 30.0)
        return kNearlyInTune;
    return kOutOfTune;
}

void ReadingDisplay::Take(const PitchReading& reading) {
    reading_ = reading;
    // Losing the pitch clears the smoothing, so the next note doesn't start from the previous
    // one's deviation.
    if (!reading.hasPitch)
        smoothed_ = 0.0;
    else if (Precise(reading))
        smoothed_ = SmoothDeviation(smoothed_, reading.deviationCents);
}

QString ReadingDisplay::NoteText() const {
    return reading_.hasPitch ? NoteNameText(reading_.noteIndex) : QStringLiteral("--");
}

QColor ReadingDisplay::NoteColour() const {
    if (!reading_.hasPitch)
        return kNoPitch;
    return NoteNameColour(Precise(reading_) ? smoothed_ : reading_.deviationCents);
}

MeterReading ReadingDisplay::Meter() const {
    if (Precise(reading_))
        return {reading_.hasPitch, smoothed_, true};
    return {reading_.hasPitch, reading_.deviationCents, false};
}

}  // namespace tonvara
