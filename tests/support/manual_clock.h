#pragma once
// A TickClock the test beats by hand, so a run of many seconds takes no time at all.

#include <chrono>
#include <functional>
#include <utility>

#include "training/scale_exercise.h"

namespace tonvara::test {

class ManualClock final : public TickClock {
  public:
    void Start(std::chrono::milliseconds period, std::function<void()> onTick) override {
        this->period = period;
        tick_ = std::move(onTick);
        running = true;
    }
    void Stop() override { running = false; }
    // One beat, if the clock runs.
    void Fire() {
        if (running) {
            tick_();
        }
    }

    bool running = false;
    std::chrono::milliseconds period{0};

  private:
    std::function<void()> tick_;
};

}  // namespace tonvara::test
