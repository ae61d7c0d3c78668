#include "ui/panel/strobe_view.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

#include "ui/common/focus_frame.h"
#include "ui/common/panel_resources.h"
#include "ui/panel/cents_figure.h"

namespace tonvara {
namespace {

constexpr int kFrameMilliseconds = 16;
constexpr int kDesignSize = 211;
// Readings further apart than this are not eased across: the note has changed or come back.
constexpr double kLongestEaseSeconds = 0.25;
constexpr int kBandPeriod = 28;  // pixels, one light and one dark band
constexpr int kRowHeight = 34;
constexpr int kRowGap = 6;
constexpr int kFigureCellHeight = 22;
constexpr int kUnitCellHeight = 12;
const QColor kFace(24, 24, 24);
const QColor kDarkBand(40, 40, 40);
const QColor kInTune(80, 220, 90);
const QColor kNear(255, 170, 0);
const QColor kFar(235, 60, 50);
const QColor kSilentBand(110, 110, 110);
const QColor kCaption(255, 214, 120);

// The bands' colour says at a glance how near the note is; the motion says which way.
QColor BandColour(bool hasPitch, double cents) {
    if (!hasPitch)
        return kSilentBand;
    const double off = std::abs(cents);
    return off < 5.0 ? kInTune : off < 15.0 ? kNear : kFar;
}

QColor Between(const QColor& a, const QColor& b) {
    return QColor((a.red() + b.red()) / 2, (a.green() + b.green()) / 2, (a.blue() + b.blue()) / 2);
}

QFont StrobeFont(int cellHeight) {
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(PixelSizeForCellHeight(cellHeight));
    font.setWeight(QFont::Bold);
    return font;
}

}  // namespace

StrobeView::StrobeView(QWidget* parent) : QPushButton(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    frames_.setInterval(kFrameMilliseconds);
    frames_.setTimerType(Qt::PreciseTimer);
    connect(&frames_, &QTimer::timeout, this, &StrobeView::OnFrame);
}

void StrobeView::TakeReading(bool hasPitch, double cents) {
    if (!hasPitch || !std::isfinite(cents)) {
        motion_.Silence();
    } else {
        const double apart = sinceReading_.isValid() ? sinceReading_.nsecsElapsed() * 1e-9 : 0.0;
        motion_.Follow(cents, apart <= kLongestEaseSeconds ? apart : 0.0);
    }
    sinceReading_.start();
    UpdateAnimation();
    update();
}

void StrobeView::SetCaption(const QString& caption) {
    caption_ = caption;
    update();
}

void StrobeView::AdvanceFrame(double seconds) {
    motion_.Advance(seconds);
    update();
}

void StrobeView::showEvent(QShowEvent* event) {
    QPushButton::showEvent(event);
    UpdateAnimation();
}

void StrobeView::hideEvent(QHideEvent* event) {
    QPushButton::hideEvent(event);
    UpdateAnimation();
}

void StrobeView::UpdateAnimation() {
    const bool wanted = isVisible() && motion_.HasPitch();
    if (wanted && !frames_.isActive()) {
        sinceFrame_.start();
        frames_.start();
    } else if (!wanted && frames_.isActive()) {
        frames_.stop();
    }
}

void StrobeView::OnFrame() {
    const double seconds = sinceFrame_.nsecsElapsed() * 1e-9;
    sinceFrame_.start();
    // A frame held up (a busy machine, a suspended window) must not jump the bands by the
    // whole pause.
    AdvanceFrame(std::min(seconds, 0.1));
}

void StrobeView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), kFace);
    // Drawn on the panel's 211-pixel square and scaled to the view's size, so a larger strobe
    // (over the full-screen graph) is the same picture.
    const double scale = std::min(width(), height()) / static_cast<double>(kDesignSize);
    p.translate((width() - kDesignSize * scale) / 2.0, (height() - kDesignSize * scale) / 2.0);
    p.scale(scale, scale);
    const QRect item(0, 0, kDesignSize, kDesignSize);

    const bool hasPitch = motion_.HasPitch();
    const double cents = motion_.ShownCents();
    const QColor band = BandColour(hasPitch, cents);
    const int rowsHeight =
        static_cast<int>(StrobeMotion::kRows) * kRowHeight + (StrobeMotion::kRows - 1) * kRowGap;
    const QRect rows(item.left() + 8, item.top() + (item.height() - rowsHeight) / 2 - 18,
                     item.width() - 16, rowsHeight);
    for (std::size_t row = 0; row < StrobeMotion::kRows; ++row) {
        const QRect strip(rows.left(), rows.top() + static_cast<int>(row) * (kRowHeight + kRowGap),
                          rows.width(), kRowHeight);
        if (motion_.RowBlurred(row)) {
            p.fillRect(strip, Between(band, kDarkBand));
            continue;
        }
        p.fillRect(strip, kDarkBand);
        p.save();
        p.setClipRect(strip);
        // Sub-pixel offsets keep a slow drift smooth instead of stepping a pixel at a time.
        p.setRenderHint(QPainter::Antialiasing, true);
        const double offset = motion_.RowPhase(row) * kBandPeriod;
        for (double x = strip.left() - kBandPeriod + offset; x < strip.right() + 1;
             x += kBandPeriod) {
            p.fillRect(QRectF(x, strip.top(), kBandPeriod / 2.0, strip.height()), band);
        }
        p.restore();
    }

    if (!caption_.isEmpty()) {
        const QRect top(item.left() + 8, item.top() + 4, item.width() - 16,
                        rows.top() - item.top() - 4);
        p.setPen(kCaption);
        p.setFont(StrobeFont(kUnitCellHeight));
        p.drawText(top, Qt::AlignCenter | Qt::TextSingleLine,
                   p.fontMetrics().elidedText(caption_, Qt::ElideMiddle, top.width()));
    }
    // Without a reading a "0.0" would read as in tune at a glance.
    if (hasPitch) {
        const QRect figure(item.left(), rows.bottom() + 8, item.width(), 28);
        p.setPen(Qt::white);
        p.setFont(StrobeFont(kFigureCellHeight));
        p.drawText(figure, Qt::AlignCenter | Qt::TextSingleLine, TenthsText(cents));
        p.setFont(StrobeFont(kUnitCellHeight));
        p.drawText(QRect(item.left(), figure.bottom() + 2, item.width(), 16),
                   Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine, QStringLiteral("cents"));
    }
    if (hasFocus()) {
        p.resetTransform();
        DrawFocusFrame(p, rect());
    }
}

}  // namespace tonvara
