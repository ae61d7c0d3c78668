#include "ui/panel/tuning_meter.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "ui/common/focus_frame.h"
#include "ui/common/panel_resources.h"
#include "ui/panel/cents_figure.h"

namespace tonvara {
namespace {

constexpr int kBevelWidth = 5;
constexpr int kFrameMilliseconds = 16;
// Readings further apart than this are not eased across: the note has changed or come back.
constexpr double kLongestEaseSeconds = 0.25;
constexpr double kScaleEndCents = 50.0;
const QColor kSilver(192, 192, 192);
const QColor kShadow(96, 96, 96);
const QColor kNeedleEdge(160, 160, 160);
const QColor kNeedleEdgeOnBand(64, 64, 64);   // a light edge would vanish into the amber band
const QColor kResting(128, 128, 128);         // the needle without a reading
const QColor kVibratoBand(255, 200, 0, 110);  // amber, the dial showing through
const QColor kProfileCaption(255, 214, 120);  // the profile measured against
constexpr int kNumberCellHeight = 22;
constexpr int kUnitCellHeight = 12;

// One bevel ring, as a GDI path bottom-left -> top-left -> top-right (light) -> bottom-right
// -> bottom-left (dark), where each segment leaves out its end point. Corners are inclusive
// pixel coordinates.
void DrawBevelRing(QPainter& p, int l, int t, int r, int b, const QColor& light,
                   const QColor& dark) {
    p.setPen(light);
    p.drawLine(l, t, l, b);
    p.drawLine(l, t, r - 1, t);
    p.setPen(dark);
    p.drawLine(r, t, r, b);
    p.drawLine(l + 1, b, r, b);
}

QFont MeterFont(int cellHeight) {
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(PixelSizeForCellHeight(cellHeight));
    font.setWeight(QFont::Bold);
    return font;
}

QPixmap MakeSurface(const QSize& size, qreal ratio) {
    QPixmap surface(size * ratio);
    surface.setDevicePixelRatio(ratio);
    return surface;
}

}  // namespace

NeedleLine ComputeNeedle(const QRect& dial, double cents) {
    // QRect's right()/bottom() are inclusive; the geometry is that of an exclusive rectangle.
    const int left = dial.left(), top = dial.top();
    const int right = dial.left() + dial.width(), bottom = dial.top() + dial.height();
    const int cx = (left + right) / 2, cy = (top + bottom) / 2;
    const double w = dial.width(), h = dial.height();
    const double theta =
        std::numbers::pi * std::clamp(cents, -kScaleEndCents, kScaleEndCents) / 60.0;
    NeedleLine needle;
    needle.tip = QPoint(static_cast<int>(cx + 0.375 * w * std::sin(theta)),
                        static_cast<int>(cy - 0.375 * h * std::cos(theta) + 0.5));
    needle.tail = QPoint(static_cast<int>(cx - 0.1 * w * std::sin(theta)),
                         static_cast<int>(cy + 0.1 * h * std::cos(theta)));
    if (DisplayedCents(cents) == 0) {
        needle.tip.setX(cx);
        needle.tail.setX(cx);
    }
    return needle;
}

double SmoothDeviation(double smoothed, double readingCents) {
    if (!std::isfinite(readingCents))
        return smoothed;
    return (3.0 * smoothed + readingCents) / 4.0;
}

int DisplayedCents(double smoothed) {
    constexpr double kLimit = std::numeric_limits<int>::max();
    return static_cast<int>(std::clamp(std::trunc(smoothed), -kLimit, kLimit));
}

QString MeterFigure(double smoothed, bool tenths) {
    return tenths ? TenthsText(smoothed) : QString::number(DisplayedCents(smoothed));
}

TuningMeter::TuningMeter(QWidget* parent) : QPushButton(parent) {
    InitPanelResources();
    frames_.setInterval(kFrameMilliseconds);
    frames_.setTimerType(Qt::PreciseTimer);
    connect(&frames_, &QTimer::timeout, this, &TuningMeter::OnFrame);
}

void TuningMeter::ReadingChanged() {
    const MeterReading reading = readingSource_();
    // A classic reading is approached a step per paint, so each one paints.
    if (reading == lastReading_ && (reading.smoothed || !reading.hasPitch))
        return;
    lastReading_ = reading;
    if (reading.hasPitch && reading.smoothed) {
        const double apart = sinceReading_.isValid() ? sinceReading_.nsecsElapsed() * 1e-9 : 0.0;
        eased_.Follow(reading.cents, apart <= kLongestEaseSeconds ? apart : 0.0);
        sinceReading_.start();
        if (!frames_.isActive()) {
            sinceFrame_.start();
            if (!eased_.Settled())
                frames_.start();
        }
    } else {
        eased_.Silence();
        sinceReading_.invalidate();
        frames_.stop();
    }
    update();
}

void TuningMeter::OnFrame() {
    if (eased_.Settled())
        frames_.stop();
    update();
}

void TuningMeter::paintEvent(QPaintEvent*) {
    const QRect item = rect();
    const qreal ratio = devicePixelRatioF();
    // A screen of another pixel density needs surfaces and a face made for it.
    if (surfacesReady_ && background_.devicePixelRatio() != ratio)
        surfacesReady_ = false;
    if (!surfacesReady_)
        background_ = MakeSurface(item.size(), ratio);
    if (!surfacesReady_ || faceRebuild_)
        DrawFace(item);
    if (!surfacesReady_)
        frame_ = MakeSurface(item.size(), ratio);
    surfacesReady_ = true;
    faceRebuild_ = false;

    QPainter frame(&frame_);
    frame.drawPixmap(0, 0, background_);
    DrawNeedleAndText(frame, item);
    if (hasFocus())
        DrawFocusFrame(frame, item);
    frame.end();

    QPainter window(this);
    window.drawPixmap(0, 0, frame_);
}

void TuningMeter::DrawFace(const QRect& item) {
    QPainter p(&background_);
    p.fillRect(item, Qt::white);
    // Raised outer rim, flat silver band, sunken inner edge: five one-pixel rings.
    const struct {
        QColor light, dark;
    } rings[kBevelWidth] = {{kSilver, Qt::black},
                            {Qt::white, kShadow},
                            {kSilver, kSilver},
                            {kShadow, Qt::white},
                            {Qt::black, kSilver}};
    int l = item.left(), t = item.top();
    int r = item.left() + item.width() - 1, b = item.top() + item.height() - 1;
    for (const auto& ring : rings) {
        DrawBevelRing(p, l++, t++, r--, b--, ring.light, ring.dark);
    }
    const QRect dial = item.adjusted(kBevelWidth, kBevelWidth, -kBevelWidth, -kBevelWidth);
    p.drawImage(dial.topLeft(),
                LoadPanelImage(panel_images::kMeterDial, background_.devicePixelRatio()));
}

void TuningMeter::DrawVibratoBand(QPainter& p, const QRect& dial, double cents, double width) {
    // A translucent wedge from the hub to the needle's reach, over the cents the pitch swings
    // through; 3 degrees per cent as the needle, clockwise from straight up.
    const double low = std::clamp(cents - width, -kScaleEndCents, kScaleEndCents);
    const double high = std::clamp(cents + width, -kScaleEndCents, kScaleEndCents);
    const QPointF centre((dial.left() + dial.left() + dial.width()) / 2.0,
                         (dial.top() + dial.top() + dial.height()) / 2.0);
    const QRectF reach(centre.x() - 0.375 * dial.width(), centre.y() - 0.375 * dial.height(),
                       0.75 * dial.width(), 0.75 * dial.height());
    // Qt counts sixteenths of a degree anticlockwise from three o'clock.
    const int start = static_cast<int>(std::lround(16.0 * (90.0 - 3.0 * high)));
    const int span = static_cast<int>(std::lround(16.0 * 3.0 * (high - low)));
    p.setPen(Qt::NoPen);
    p.setBrush(kVibratoBand);
    p.drawPie(reach, start, span);
    p.setBrush(Qt::NoBrush);
}

void TuningMeter::DrawNeedleAndText(QPainter& p, const QRect& item) {
    const MeterReading reading = readingSource_();
    if (!reading.hasPitch)
        smoothed_ = 0.0;
    else if (reading.smoothed && eased_.HasValue()) {
        // Where the easing stands at this paint, however long since the last one.
        eased_.Advance(std::min(sinceFrame_.nsecsElapsed() * 1e-9, kLongestEaseSeconds));
        sinceFrame_.start();
        smoothed_ = eased_.Shown();
    } else if (reading.smoothed)
        smoothed_ = reading.cents;
    else
        smoothed_ = SmoothDeviation(smoothed_, reading.cents);
    const QColor face = reading.hasPitch ? QColor(Qt::white) : kResting;

    const QRect dial = item.adjusted(kBevelWidth, kBevelWidth, -kBevelWidth, -kBevelWidth);
    const int cx = (dial.left() + dial.left() + dial.width()) / 2;
    const int cy = (dial.top() + dial.top() + dial.height()) / 2;
    const NeedleLine needle = ComputeNeedle(dial, smoothed_);

    p.setRenderHint(QPainter::Antialiasing, true);
    const bool band = reading.hasPitch && reading.vibratoWidthCents > 0.0;
    if (band)
        DrawVibratoBand(p, dial, smoothed_, reading.vibratoWidthCents);
    // A white needle with a grey edge, dark over the band.
    p.setPen(QPen(band ? kNeedleEdgeOnBand : kNeedleEdge, 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(needle.tip, needle.tail);
    p.setPen(QPen(face, 1, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(needle.tip, needle.tail);

    p.setPen(QPen(kNeedleEdge, 3));
    p.setBrush(kNeedleEdge);
    p.drawEllipse(QRect(cx - 8, cy - 8, 16, 16));
    p.setPen(QPen(Qt::white, 1));
    p.setBrush(Qt::white);
    p.drawEllipse(QRect(cx - 7, cy - 7, 14, 14));
    p.setRenderHint(QPainter::Antialiasing, false);

    if (!reading.caption.isEmpty()) {
        // Inside the scale's arc: a long name is cut short rather than written over the ticks.
        const QRect band(cx - dial.width() / 4, cy - 44, dial.width() / 2, 20);
        p.setPen(kProfileCaption);
        p.setFont(MeterFont(kUnitCellHeight));
        p.drawText(band, Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextSingleLine,
                   p.fontMetrics().elidedText(reading.caption, Qt::ElideMiddle, band.width()));
    }
    // Without a reading a "0" would read as in tune at a glance.
    if (!reading.hasPitch)
        return;
    p.setPen(face);
    p.setFont(MeterFont(kNumberCellHeight));
    // Wide enough for "-49.9" in tenths; the dial's lower ticks lie further out. In tenths the
    // figure is the reading's own, as the note's colour is, not the needle's way to it.
    p.drawText(QRect(cx - 40, cy + 22, 80, 28), Qt::AlignCenter | Qt::TextSingleLine,
               reading.tenths ? MeterFigure(reading.cents, true) : MeterFigure(smoothed_, false));
    p.setPen(Qt::white);
    p.setFont(MeterFont(kUnitCellHeight));
    p.drawText(QRect(cx - 30, cy + 44, 60, 28),
               Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine, QStringLiteral("cents"));
    // Under "cents", between the two 50s: beside the figure it ran into the scale's red arc.
    if (reading.vibratoRateHz > 0.0) {
        p.setPen(face);
        p.drawText(QRect(cx - 30, cy + 60, 60, 16),
                   Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine,
                   QStringLiteral("%1 Hz").arg(reading.vibratoRateHz, 0, 'f', 1));
    }
}

}  // namespace tonvara
