#pragma once
// The circular tuning meter: a dial face from 0 at the top to 50 cents on either side, a
// needle leaning left for flat and right for sharp, a hub, and the deviation under it: in whole
// cents for the classic analysis, in tenths for the precision one. The needle is smoothed: each
// paint moves it a quarter of the way to the reading, unless the owner smooths the reading
// itself; such a reading the needle eases to over the time since the one before, drawn at the
// display's frame rate (ui/panel/eased_deviation.h). Without a reading the needle rests upright in
// grey and no figure is shown. A vibrato shows as a band its width either side of the needle,
// and its rate in hertz under "cents". With the keyboard focus it shows the dotted focus
// rectangle of the panel's buttons.
//
// UI thread only.

#include <QElapsedTimer>
#include <QPixmap>
#include <QPoint>
#include <QPushButton>
#include <QRect>
#include <QString>
#include <QTimer>
#include <functional>

#include "ui/panel/eased_deviation.h"

namespace tonvara {

// The needle's two ends for a smoothed deviation `cents`, drawn about the centre of `dial`
// (the meter's rectangle inside its 5-pixel bevel). 3 degrees per cent, clockwise from
// straight up; the tip reaches 0.375 of the dial's size, the tail 0.1 behind the centre.
// Under one cent either way the needle stands exactly upright. Beyond +-50 cents it rests
// at the end of the scale.
struct NeedleLine {
    QPoint tip;
    QPoint tail;
};
NeedleLine ComputeNeedle(const QRect& dial, double cents);

// One smoothing step: (3 * smoothed + reading) / 4. A reading that is not a finite number
// leaves the value unchanged.
double SmoothDeviation(double smoothed, double readingCents);

// The whole cents shown under the hub: the smoothed value truncated toward zero.
int DisplayedCents(double smoothed);
// The figure under the hub: DisplayedCents, or in tenths (ui/panel/cents_figure.h).
QString MeterFigure(double smoothed, bool tenths);

// What one paint of the meter shows.
struct MeterReading {
    bool hasPitch = true;  // false: the needle rests at 0 in grey, and no figure
    double cents = 0.0;    // the deviation (any value; normally -50..50)
    // True when `cents` is already smoothed by the owner and is shown as it is; false when
    // each paint moves a quarter of the way towards it.
    bool smoothed = false;
    // The figure in tenths of a cent (precision analysis) instead of whole cents.
    bool tenths = false;
    // The vibrato about the reading (precision analysis); 0 and 0 without one.
    double vibratoWidthCents = 0.0;  // either side
    double vibratoRateHz = 0.0;
    // The intonation profile measured against, when it is not equal temperament; shown small
    // above the hub, with or without a reading.
    QString caption{};

    friend bool operator==(const MeterReading&, const MeterReading&) = default;
};

class TuningMeter : public QPushButton {
    Q_OBJECT
  public:
    explicit TuningMeter(QWidget* parent = nullptr);

    // Where each paint reads what to show. The owner sets it; without one the reading is 0.
    void SetReadingSource(std::function<MeterReading()> source) {
        readingSource_ = std::move(source);
    }

    // The owner's reading has changed (once per analysis pass): the meter is painted again, and
    // a reading the owner smooths is eased to.
    void ReadingChanged();

    // Asks the next paint to redraw the dial face (after the parameters changed).
    void RequestFaceRebuild() { faceRebuild_ = true; }

    // The value the needle and the number show, in cents.
    double SmoothedDeviation() const { return smoothed_; }
    // What they come to rest on once eased: the newest reading the owner smooths itself (the
    // shown value for any other).
    double RestingDeviation() const { return eased_.HasValue() ? eased_.Target() : smoothed_; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    void DrawFace(const QRect& item);
    void DrawNeedleAndText(QPainter& painter, const QRect& item);
    static void DrawVibratoBand(QPainter& painter, const QRect& dial, double cents, double width);

    void OnFrame();

    QPixmap background_;
    QPixmap frame_;
    bool surfacesReady_ = false;
    bool faceRebuild_ = true;
    double smoothed_ = 0.0;
    std::function<MeterReading()> readingSource_ = [] { return MeterReading{}; };
    EasedDeviation eased_;
    // What the last reading asked to show: one that asks for the same again (silence, above
    // all, 43 times a second) paints nothing.
    MeterReading lastReading_{.hasPitch = false};
    QTimer frames_;
    QElapsedTimer sinceFrame_;
    QElapsedTimer sinceReading_;
};

}  // namespace tonvara
