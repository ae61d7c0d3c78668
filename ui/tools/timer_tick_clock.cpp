#include "ui/tools/timer_tick_clock.h"

namespace tonvara {

TimerTickClock::TimerTickClock() {
    // A coarse timer may be 5 % late, which would eat into the player's one second.
    timer_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer_, &QTimer::timeout, [this] { onTick_(); });
}

void TimerTickClock::Start(std::chrono::milliseconds period, std::function<void()> onTick) {
    onTick_ = std::move(onTick);
    timer_.start(period);
}

void TimerTickClock::Stop() {
    timer_.stop();
}

}  // namespace tonvara
