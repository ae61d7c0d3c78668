// The engine's own timer: runs come on the owner's loop, one waiting at most however long the
// loop stands still, and none after a stop, also of one already queued.
#include "platform/periodic_notice.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/notice_queue.h"

namespace tonvara {
namespace {

using namespace std::chrono_literals;

TEST(PeriodicNotice, RunsOnTheOwnersLoopOneWaitingAtMostAndNoneAfterAStop) {
    NoticeQueue loop;
    int runs = 0;
    PeriodicNotice timer(loop.Executor(), 5ms, [&runs] { ++runs; });
    EXPECT_FALSE(timer.IsRunning());
    timer.Start();
    EXPECT_TRUE(timer.IsRunning());
    ASSERT_TRUE(loop.RunOne(2000ms));
    EXPECT_EQ(runs, 1);

    // The loop stands still for many periods: one run waits, not one per period.
    std::this_thread::sleep_for(60ms);
    EXPECT_EQ(loop.Pending(), 1u);
    ASSERT_TRUE(loop.RunOne(0ms));
    EXPECT_EQ(runs, 2);

    ASSERT_TRUE(loop.RunOne(2000ms));
    std::this_thread::sleep_for(20ms);  // another one queued meanwhile
    timer.Stop();
    EXPECT_FALSE(timer.IsRunning());
    const int stoppedAt = runs;
    loop.RunPending();
    std::this_thread::sleep_for(20ms);
    loop.RunPending();
    EXPECT_EQ(runs, stoppedAt) << "a run queued before the stop does nothing";
}

}  // namespace
}  // namespace tonvara
