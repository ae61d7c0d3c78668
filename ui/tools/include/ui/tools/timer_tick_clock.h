#pragma once
// A TickClock on a Qt timer of the UI thread's event loop.

#include <QTimer>

#include "training/scale_exercise.h"

namespace tonvara {

class TimerTickClock final : public TickClock {
  public:
    TimerTickClock();
    void Start(std::chrono::milliseconds period, std::function<void()> onTick) override;
    void Stop() override;

  private:
    QTimer timer_;
    std::function<void()> onTick_;
};

}  // namespace tonvara
