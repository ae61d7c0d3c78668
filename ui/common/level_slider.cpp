/*
 * Paints ticks above a horizontal slider's groove and reports when the mouse or a key has finished
 * acting on it. SetTicks stores the values and asks for a repaint; paintEvent then places each
 * through PositionOf, which uses the current style's geometry. Each event handler leaves the real
 * work to QSlider and adds only its own bookkeeping or signal.
 */
#include "ui/common/level_slider.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionSlider>
#include <utility>

namespace tonvara {
namespace {

constexpr int kTickLength = 4;
constexpr int kTickGap = 2;

}  // namespace

LevelSlider::LevelSlider(QWidget* parent) : QSlider(Qt::Horizontal, parent) {}

void LevelSlider::SetTicks(std::vector<int> values) {
    ticks_ = std::move(values);
    update();
}

int LevelSlider::PositionOf(int value) const {
    QStyleOptionSlider option;
    initStyleOption(&option);
    // The handle's centre travels the groove's width less one handle. With a groove at 0, 200
    // wide, a handle 12 wide and range 0 to 100, value 50 gives 0 + 6 + 94 = 100.
    const QRect groove =
        style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderGroove, this);
    const QRect handle =
        style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
    const int span = groove.width() - handle.width();
    return groove.x() + handle.width() / 2 +
           QStyle::sliderPositionFromValue(minimum(), maximum(), value, span);
}

void LevelSlider::paintEvent(QPaintEvent* event) {
    QSlider::paintEvent(event);
    QStyleOptionSlider option;
    initStyleOption(&option);
    const QRect handle =
        style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
    // With the handle's top at 10, bottom is 8 and each tick covers rows 5 to 8, four pixels.
    const int bottom = handle.top() - kTickGap;
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    for (const int value : ticks_) {
        if (value < minimum() || value > maximum()) {
            continue;
        }
        const int x = PositionOf(value);
        painter.drawLine(x, bottom - kTickLength + 1, x, bottom);
    }
}

void LevelSlider::mousePressEvent(QMouseEvent* event) {
    held_ = true;
    QSlider::mousePressEvent(event);
}

void LevelSlider::mouseReleaseEvent(QMouseEvent* event) {
    QSlider::mouseReleaseEvent(event);
    if (held_) {
        // Cleared before the signal, so a slot that asks IsHeld() already gets false.
        held_ = false;
        emit MouseReleased();
    }
}

void LevelSlider::keyPressEvent(QKeyEvent* event) {
    const int before = value();
    QSlider::keyPressEvent(event);
    // Comparing values keeps quiet a key that moves nothing, such as End at the maximum.
    if (value() != before) {
        emit KeyMoved();
    }
}

}  // namespace tonvara
