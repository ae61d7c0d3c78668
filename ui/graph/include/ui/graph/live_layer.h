#pragma once
// The live layer of the scale graph: the magnitude spectrum as a closed outline (flat) or a
// stacked pastel relief (3D), and, when flat, the trace of the last twenty pitch readings.
// Pure drawing on a QImage; called on the UI thread only.

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <span>
#include <vector>

#include "analysis/analysis_sizes.h"
#include "analysis/pitch_reading.h"
#include "music/note_table.h"

namespace tonvara {

inline constexpr int kMaxSpectrumPoints = 2692;

// Mark of one reading of the trace: a 5 x 7 rectangle in its colour. Entry 0 of the history
// is the oldest reading (palest), entry 19 the newest (deepest).
struct TraceMark {
    QRect rect;
    QColor colour;
};

// Mark for history entry k (0..19) at hz; nothing (false) for a reading of 0 Hz or below.
// f0 is the frequency of note 0 and centsPerPixel the axis scale (10/3).
bool MakeTraceMark(int k, double hz, double f0, double centsPerPixel, TraceMark& mark);

// Mark of the recording's reading for history entry k while the player plays along with it: a
// 7 x 9 rectangle in blue, around the place the player's mark takes at the same pitch, so a
// player in tune with the recording shows a blue rim about the own mark. Pale for the oldest,
// deep for the newest.
bool MakeRecordingTraceMark(int k, double hz, double f0, double centsPerPixel, TraceMark& mark);

// Axis scale read from the note table: cents between rows 87 and 0, over 2610 pixels.
double CentsPerPixel(const NoteTable& notes);

class LiveLayer {
  public:
    LiveLayer();

    // Closed outline of the spectrum: point 0 is (50, 280), then one point per pixel column
    // (the first bin that reaches it), the last point brought back to the baseline.
    // magnitude: 16384 bins in 16-bit sample units; amplitudeIndex 0..6. The span stays valid
    // until the next call.
    std::span<const QPoint> BuildPolygon(const NoteTable& notes, std::span<const double> magnitude,
                                         int amplitudeIndex);

    // Flat form into a white surface: blue outline plus the pitch trace (history: 20 Hz values,
    // oldest first, 0 = no reading); under it the trace of the recording played along with, in
    // blue (recording: the same kind of values; empty when there is none).
    // Only `part` of the surface is drawn on (canvas pixels; empty: all of it).
    void DrawFlat(QImage& surface, const NoteTable& notes, std::span<const double> magnitude,
                  std::span<const double> history, int amplitudeIndex,
                  std::span<const double> recording = {}, QRect part = {});

    // 3D form: advances the colour phase by 0.2 and fills the outline with the phase's pastel
    // colour over whatever the surface holds, outlined in grey 96.
    void DrawRelief(QImage& surface, const NoteTable& notes, std::span<const double> magnitude,
                    int amplitudeIndex);

    // Colour phase of the relief, in radians; 0 at start.
    double ColourPhase() const { return colourPhase_; }
    // Fill colour for a given phase: each channel trunc(sin(...) * 31 + 224), 193..255.
    static QColor ReliefColour(double phase);

  private:
    std::vector<QPoint> points_;  // allocated once, reused by every paint
    double colourPhase_ = 0.0;
};

}  // namespace tonvara
