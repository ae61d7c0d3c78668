#include "ui/reading_display.h"

#include <cmath>
#include <string_view>

#include "analysis/note_table.h"

namespace tonvara {
namespace {

const QColor kInTune(0, 128, 0);
const QColor kNearlyInTune(196, 96, 0);
const QColor kOutOfTune(255, 0, 0);
const QColor kNoPitch(128, 128, 128);

}  // namespace

QString NoteNameText(int noteIndex) {
    const std::string_view name = NoteDisplayName(noteIndex);
    return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
}

QColor NoteNameColour(double deviationCents) {
    const double d = std::abs(deviationCents);
    if (d < 15.0)
        return kInTune;
    if (d < 30.0)
        return kNearlyInTune;
    return kOutOfTune;
}

QString ReadingDisplay::NoteText() const {
    return reading_.hasPitch ? NoteNameText(reading_.noteIndex) : QStringLiteral("--");
}

QColor ReadingDisplay::NoteColour() const {
    return reading_.hasPitch ? NoteNameColour(reading_.deviationCents) : kNoPitch;
}

}  // namespace tonvara
