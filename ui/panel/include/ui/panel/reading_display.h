#pragma once
// What the control panel shows of the analysis: the note's name in its colour, and what the
// meter draws. Fed with the reading of every analysis pass the panel is told of (one per
// captured block, or per half block while the precision analysis reads the microphone), a
// cleared one included.
//
// A classic reading is shown as it comes: the name is coloured by its deviation and the meter
// smooths it a quarter step per paint. A precision reading is smoothed here, once per pass (a
// new note at once, its second reading as it comes, then the mean of its last two, or a
// vibrato's centre over its last whole cycle once the analysis knows one), and that
// one value colours the name and is what the meter's needle and figure show, so the three never
// disagree; the meter shows its vibrato too. A reading without a pitch shows a grey "--" and a
// resting meter without a figure.
//
// Every deviation is measured from the note's reference in the degree reference the owner set
// (equal temperament until then), as music/degree_reference.h says where a note should sound.
//
// UI thread only.

#include <QColor>
#include <QString>

#include "analysis/pitch_reading.h"
#include "music/degree_reference.h"
#include "ui/panel/tuning_meter.h"

namespace tonvara {

// The note-name text for a note index: its full name, "#G0" below the table, "#C8" above it.
QString NoteNameText(int noteIndex);
// Green within 15 cents, orange from 15 to under 30, red from 30 (and for no number at all).
QColor NoteNameColour(double deviationCents);

class ReadingDisplay {
  public:
    // From the next reading on. `caption` is shown on the meter.
    void SetReference(const DegreeReference& degrees, const QString& caption);
    void Take(const PitchReading& reading);

    const DegreeReference& Degrees() const { return degrees_; }

    QString NoteText() const;   // "--" without a pitch
    QColor NoteColour() const;  // grey without a pitch
    MeterReading Meter() const;

  private:
    PitchReading reading_;
    double smoothed_ = 0.0;   // precision readings only
    int readingsOfNote_ = 0;  // of the note shown, this one included
    DegreeReference degrees_;
    QString caption_;
};

}  // namespace tonvara
