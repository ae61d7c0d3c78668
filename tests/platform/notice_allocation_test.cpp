// A block's notice costs no lock and no allocation, keeps its handler alive after the device's
// completion is gone, and notices run in the order they were posted, from any thread.

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <thread>
#include <utility>
#include <vector>

#include "platform/buffer_completion.h"
#include "platform/notice_queue.h"
#include "tests/support/allocation_counter.h"

namespace tonvara {
namespace {

TEST(BlockNotice, CompletingABlockAllocatesNothing) {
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

TEST(NoticeQueueOrder, TasksRunInPostingOrderAcrossWrapAround) {
    NoticeQueue loop;
    std::vector<int> ran;
    int next = 0;
    // Runs of posts drained only in part, so the ring wraps with tasks waiting on both sides of
    // its end; never more waiting than it holds.
    for (const auto& [posts, drained] :
         {std::pair(3000, 2000), std::pair(3000, 3500), std::pair(3000, 1000)}) {
        for (int i = 0; i < posts; ++i)
            loop.Post([&ran, n = next++] { ran.push_back(n); });
        for (int i = 0; i < drained; ++i)
            loop.RunOne(std::chrono::milliseconds(0));
    }
    EXPECT_EQ(loop.Pending(), 2500u);
    loop.RunPending();
    ASSERT_EQ(int(ran.size()), next);
    for (int i = 0; i < next; ++i)
        ASSERT_EQ(ran[i], i);
}

// Several threads post at once, one of them more than the ring holds, while the owner waits for
// their tasks: every task runs once, each thread's in its order, the owner woken by each post.
TEST(NoticeQueueOrder, PostersOnManyThreadsAreServedInTheirOrder) {
    NoticeQueue loop;
    constexpr int kThreads = 4;
    const int posts[kThreads] = {100, 1000, 5000, static_cast<int>(NoticeQueue::kCapacity) + 500};
    std::vector<std::vector<int>> ran(kThreads);
    std::vector<std::thread> posters;
    for (int t = 0; t < kThreads; ++t)
        posters.emplace_back([&, t] {
            for (int i = 0; i < posts[t]; ++i)
                loop.Post([&ran, t, i] { ran[t].push_back(i); });
        });
    int total = 0;
    for (int t = 0; t < kThreads; ++t)
        total += posts[t];
    for (int done = 0; done < total;)
        done += loop.RunOne(std::chrono::milliseconds(2000)) ? 1 : total;
    for (std::thread& poster : posters)
        poster.join();
    EXPECT_FALSE(loop.RunOne(std::chrono::milliseconds(0)));
    for (int t = 0; t < kThreads; ++t) {
        ASSERT_EQ(int(ran[t].size()), posts[t]) << t;
        for (int i = 0; i < posts[t]; ++i)
            ASSERT_EQ(ran[t][i], i) << t;
    }
}

TEST(NoticeQueueOrder, AWaitEndsWithoutATaskAfterItsTimeOut) {
    NoticeQueue loop;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(loop.RunOne(std::chrono::milliseconds(30)));
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(30));
}

}  // namespace
}  // namespace tonvara
