/*
 * Converts between the spinner's whole-number position and its two-decimal text, so that both name
 * the same frequency: 4413 is shown as 441.30 and reads back as 4413.
 */
#include "ui/common/a4_spinner.h"

#include <QLineEdit>
#include <algorithm>
#include <cmath>

namespace tonvara {

A4Spinner::A4Spinner(QWidget* parent) : QSpinBox(parent) {
    setRange(kA4LowestPosition, kA4HighestPosition);
    setSingleStep(1);
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    lineEdit()->setReadOnly(true);
}

int A4Spinner::PositionFor(double hz) {
    const int position = static_cast<int>(hz * 10.0 + 0.5);
    return std::clamp(position, kA4LowestPosition, kA4HighestPosition);
}

double A4Spinner::Hz() const {
    return text().toDouble();
}

QString A4Spinner::textFromValue(int position) const {
    return QString::asprintf("%6.2f", position * 0.1);
}

int A4Spinner::valueFromText(const QString& text) const {
    // Rounds rather than truncates, because a product a hair under 4413 would otherwise lose a
    // whole step.
    return static_cast<int>(std::lround(text.trimmed().toDouble() * 10.0));
}

// Only the field's own texts ever stand in it.
QValidator::State A4Spinner::validate(QString&, int&) const {
    return QValidator::Acceptable;
}

}  // namespace tonvara
