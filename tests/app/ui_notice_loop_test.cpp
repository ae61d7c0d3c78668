// Device notices reach the UI thread in posting order, from any thread, and posting one costs
// no allocation once the loop's queue has grown.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <functional>
#include <thread>
#include <vector>

#include "app/core/ui_notice_loop.h"
#include "tests/support/allocation_counter.h"

namespace tonvara {
namespace {

class UiNoticeLoopTest : public ::testing::Test {
  protected:
    // Runs the UI loop until `done` holds or 5 s have passed.
    static bool RunUntil(const std::function<bool()>& done) {
        const QDeadlineTimer deadline(5000);
        while (!done() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        return done();
    }

    int argc_ = 1;
    char name_[8] = "test";
    char* argv_[2] = {name_, nullptr};
    QCoreApplication app_{argc_, argv_};
};

TEST_F(UiNoticeLoopTest, NoticesFromAnotherThreadRunOnTheUiThreadInOrder) {
    UiNoticeLoop loop;
    const NoticeExecutor post = loop.Executor();
    std::vector<int> ran;
    bool allOnUiThread = true;
    const auto uiThread = std::this_thread::get_id();
    std::thread device([&] {
        for (int i = 0; i < 1000; ++i)
            post([&, i] {
                allOnUiThread = allOnUiThread && std::this_thread::get_id() == uiThread;
                ran.push_back(i);
            });
    });
    device.join();
    EXPECT_TRUE(ran.empty());  // nothing runs inside the post
    ASSERT_TRUE(RunUntil([&] { return ran.size() == 1000; })) << ran.size();
    EXPECT_TRUE(allOnUiThread);
    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ(ran[i], i);
}

TEST_F(UiNoticeLoopTest, PostingAllocatesNothingOnceTheQueueHasGrown) {
    UiNoticeLoop loop;
    const NoticeExecutor post = loop.Executor();
    int ran = 0;
    int* counter = &ran;  // one pointer: small enough to live inside the posted task
    for (int i = 0; i < 100; ++i)
        post([counter] { ++*counter; });
    ASSERT_TRUE(RunUntil([&] { return ran == 100; }));

    const long before = test::allocations.load();
    for (int i = 0; i < 100; ++i)
        post([counter] { ++*counter; });
    EXPECT_EQ(test::allocations.load() - before, 0);
    EXPECT_TRUE(RunUntil([&] { return ran == 200; }));
}

}  // namespace
}  // namespace tonvara
