#include "ui/tools/loop_markers.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <algorithm>

#include "ui/common/ui_text.h"

namespace tonvara {
namespace {

constexpr int kGrabPixels = 6;
constexpr int kPageSteps = 10;  // a second in tenths

}  // namespace

LoopMarkers::LoopMarkers(const QSlider& slider, UiLanguage language, QWidget* parent)
    : QWidget(parent), slider_(slider) {
    setObjectName("loopMarkers");
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(UiText(TextId::PlayerLoopMarkers, language));
    setAccessibleDescription(UiText(TextId::PlayerLoopMarkersDescription, language));
    setToolTip(UiText(TextId::PlayerLoopMarkersDescription, language));
}

void LoopMarkers::Show(std::optional<int> a, std::optional<int> b, bool looping) {
    a_ = a;
    b_ = b;
    looping_ = looping;
    update();
}

QSize LoopMarkers::sizeHint() const {
    return {slider_.width(), fontMetrics().height() + 4};
}

int LoopMarkers::XOf(int value) const {
    QStyleOptionSlider option;
    option.initFrom(&slider_);
    option.orientation = Qt::Horizontal;
    option.minimum = slider_.minimum();
    option.maximum = slider_.maximum();
    const QRect groove = slider_.style()->subControlRect(QStyle::CC_Slider, &option,
                                                         QStyle::SC_SliderGroove, &slider_);
    const QRect handle = slider_.style()->subControlRect(QStyle::CC_Slider, &option,
                                                         QStyle::SC_SliderHandle, &slider_);
    const int span = groove.width() - handle.width();
    return groove.x() + handle.width() / 2 +
           QStyle::sliderPositionFromValue(slider_.minimum(), slider_.maximum(), value, span);
}

int LoopMarkers::ValueAt(int x) const {
    const int left = XOf(slider_.minimum());
    const int right = XOf(slider_.maximum());
    return QStyle::sliderValueFromPosition(slider_.minimum(), slider_.maximum(),
                                           std::clamp(x, left, right) - left,
                                           std::max(1, right - left));
}

void LoopMarkers::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor ink = palette().color(QPalette::WindowText);
    const QColor loop = palette().color(QPalette::Highlight);
    if (a_ && b_) {
        // The section between the markers, in the selection's colour while it loops.
        painter.fillRect(QRect(QPoint(XOf(*a_), 0), QPoint(XOf(*b_), 2)),
                         looping_ ? loop : palette().color(QPalette::Mid));
    }
    const int h = height();
    for (LoopEnd end : {LoopEnd::kStart, LoopEnd::kEnd}) {
        const std::optional<int>& value = end == LoopEnd::kStart ? a_ : b_;
        if (!value) {
            continue;
        }
        const int x = XOf(*value);
        QPainterPath flag;
        flag.moveTo(x, 0);
        flag.lineTo(x - 4, 5);
        flag.lineTo(x + 4, 5);
        flag.closeSubpath();
        painter.fillPath(flag, looping_ ? loop : ink);
        painter.setPen(ink);
        QFont font = painter.font();
        font.setBold(hasFocus() && end == chosen_);
        painter.setFont(font);
        painter.drawText(QRect(x - 8, 5, 16, h - 5), Qt::AlignHCenter | Qt::AlignTop,
                         end == LoopEnd::kStart ? QStringLiteral("A") : QStringLiteral("B"));
    }
    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
    }
}

void LoopMarkers::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        return;
    }
    // The nearer of the markers within reach of the press.
    int nearest = kGrabPixels + 1;
    for (LoopEnd end : {LoopEnd::kStart, LoopEnd::kEnd}) {
        const std::optional<int>& value = Marker(end);
        const int distance =
            value ? std::abs(XOf(*value) - event->position().toPoint().x()) : kGrabPixels + 1;
        if (distance < nearest) {
            nearest = distance;
            dragged_ = end;
            chosen_ = end;
        }
    }
}

void LoopMarkers::mouseMoveEvent(QMouseEvent* event) {
    if (dragged_) {
        Marker(*dragged_) = ValueAt(event->position().toPoint().x());
        update();
    }
}

void LoopMarkers::mouseReleaseEvent(QMouseEvent* event) {
    if (!dragged_ || event->button() != Qt::LeftButton) {
        return;
    }
    const LoopEnd end = *dragged_;
    dragged_.reset();
    emit moved(end, ValueAt(event->position().toPoint().x()));
}

void LoopMarkers::keyPressEvent(QKeyEvent* event) {
    int steps = 0;
    switch (event->key()) {
        case Qt::Key_Left:
            steps = -1;
            break;
        case Qt::Key_Right:
            steps = 1;
            break;
        case Qt::Key_PageDown:
            steps = -kPageSteps;
            break;
        case Qt::Key_PageUp:
            steps = kPageSteps;
            break;
        case Qt::Key_Space:
            chosen_ = chosen_ == LoopEnd::kStart ? LoopEnd::kEnd : LoopEnd::kStart;
            update();
            return;
        default:
            QWidget::keyPressEvent(event);
            return;
    }
    const std::optional<int>& value = Marker(chosen_);
    if (!value) {
        return;
    }
    const long long moved =
        static_cast<long long>(*value) + static_cast<long long>(steps) * keyStep_;
    emit this->moved(chosen_, static_cast<int>(std::clamp<long long>(moved, slider_.minimum(),
                                                                     slider_.maximum())));
}

}  // namespace tonvara
