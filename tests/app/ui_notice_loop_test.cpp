// Device notices reach the UI thread in posting order, from any thread, and posting one costs
// no allocation once the loop's queue has grown.
#include <QtTest>
#include <thread>
#include <vector>

#include "app/ui_notice_loop.h"
#include "tests/support/allocation_counter.h"

using namespace tonvara;

class UiNoticeLoopTest : public QObject {
    Q_OBJECT

  private slots:
    void noticesFromAnotherThreadRunOnTheUiThreadInOrder() {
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
        QVERIFY(ran.empty());  // nothing runs inside the post
        QTRY_COMPARE(ran.size(), std::size_t(1000));
        QVERIFY(allOnUiThread);
        for (int i = 0; i < 1000; ++i)
            QCOMPARE(ran[i], i);
    }

    void postingAllocatesNothingOnceTheQueueHasGrown() {
        UiNoticeLoop loop;
        const NoticeExecutor post = loop.Executor();
        int ran = 0;
        auto* counter = &ran;  // one pointer: small enough to live inside the posted task
        for (int i = 0; i < 100; ++i)
            post([counter] { ++*counter; });
        QTRY_COMPARE(ran, 100);

        const long before = test::allocations.load();
        for (int i = 0; i < 100; ++i)
            post([counter] { ++*counter; });
        QCOMPARE(test::allocations.load() - before, 0L);
        QTRY_COMPARE(ran, 200);
    }
};

QTEST_GUILESS_MAIN(UiNoticeLoopTest)
#include "ui_notice_loop_test.moc"
