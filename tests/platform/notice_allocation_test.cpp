// A block's notice costs no allocation once the queue has grown, keeps its handler alive after
// the device's completion is gone, and notices run in the order they were posted.

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "platform/buffer_completion.h"
#include "platform/notice_queue.h"
#include "tests/support/allocation_counter.h"

namespace tonvara {
namespace {

TEST(BlockNotice, CompletingABlockAllocatesNothingOnceTheQueueHasGrown) {
    NoticeQueue loop;
    std::vector<const AudioBuffer*> seen;
    seen.reserve(1000);
    const BufferCompletion completion(loop.Executor(),
                                      [&seen](AudioBuffer& buffer) { seen.push_back(&buffer); });
    std::array<AudioBuffer, 100> buffers;
    for (AudioBuffer& buffer : buffers)  // the queue grows to the most notices ever waiting
        completion.Complete(buffer);
    loop.RunPending();
    seen.clear();

    const long before = test::allocations.load();
    for (int round = 0; round < 5; ++round) {
        for (AudioBuffer& buffer : buffers)
            completion.Complete(buffer);
        loop.RunPending();
    }
    EXPECT_EQ(test::allocations.load() - before, 0);

    ASSERT_EQ(seen.size(), 5 * buffers.size());
    for (std::size_t i = 0; i < seen.size(); ++i)
        ASSERT_EQ(seen[i], &buffers[i % buffers.size()]) << i;
    EXPECT_TRUE(buffers.back().done.load());
}

TEST(BlockNotice, ANoticeStillQueuedRunsItsHandlerAfterTheCompletionIsGoneOrReplaced) {
    NoticeQueue loop;
    int first = 0;
    int second = 0;
    AudioBuffer buffer;
    {
        BufferCompletion completion(loop.Executor(), [&first](AudioBuffer&) { ++first; });
        completion.Complete(buffer);
        completion = BufferCompletion(loop.Executor(), [&second](AudioBuffer&) { ++second; });
        completion.Complete(buffer);
        BufferCompletion moved(std::move(completion));
        moved.Complete(buffer);
    }
    EXPECT_EQ(loop.RunPending(), 3u);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 2);
}

TEST(BlockNotice, ACompletionWithoutLoopOrHandlerOnlyMarksTheBufferDone) {
    NoticeQueue loop;
    AudioBuffer buffer;
    for (const BufferCompletion& completion :
         {BufferCompletion(), BufferCompletion(loop.Executor(), nullptr)}) {
        buffer.done = false;
        completion.Complete(buffer);
        EXPECT_TRUE(buffer.done.load());
    }
    EXPECT_EQ(loop.Pending(), 0u);
}

TEST(NoticeQueueOrder, TasksRunInPostingOrderAcrossGrowthAndWrapAround) {
    NoticeQueue loop;
    std::vector<int> ran;
    int next = 0;
    // Runs of posts larger than the ring, drained only in part, so the ring wraps and grows
    // with tasks waiting on both sides of its end.
    for (const int posts : {50, 30, 120, 7, 300}) {
        for (int i = 0; i < posts; ++i)
            loop.Post([&ran, n = next++] { ran.push_back(n); });
        for (int i = 0; i < posts / 2; ++i)
            loop.RunOne(std::chrono::milliseconds(0));
    }
    loop.RunPending();
    ASSERT_EQ(int(ran.size()), next);
    for (int i = 0; i < next; ++i)
        ASSERT_EQ(ran[i], i);
}

}  // namespace
}  // namespace tonvara
