// The pass bus on its own: order and completeness for every listener, a stalled listeners'
// thread, subscriptions that come and go during a delivery, and a bus gone before its
// deliveries and subscriptions.
#include "analysis/pass_bus.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace tonvara {
namespace {

using Spectrum = std::array<double, kSpectrumBins>;

// The listeners' thread as a test drives it: posted tasks wait until Run().
struct HeldTasks {
    std::vector<std::function<void()>> tasks;

    // The executor holds a pointer to this object, so a HeldTasks must stay in place and be
    // declared before the bus that posts to it.
    PassBus::Executor Executor() {
        return [this](std::function<void()> task) { tasks.push_back(std::move(task)); };
    }
    void Run() {
        // A task may post another while it runs.
        for (std::size_t i = 0; i < tasks.size(); ++i)
            std::exchange(tasks[i], nullptr)();
        tasks.clear();
    }
};

// A pass whose spectrum and reading both say `value`, so a torn pass shows.
std::uint64_t PublishMarked(PassBus& bus, double value) {
    auto spectrum = std::make_unique<Spectrum>();
    spectrum->fill(value);
    PitchReading reading;
    reading.deviationCents = value;
    // Returns the number the bus gave the pass. That number equals `value` only when a test
    // publishes 1, 2, 3 and so on from a new bus.
    return bus.Publish(static_cast<std::uint64_t>(value) * kBlockSamples, *spectrum, reading);
}

// What a listener saw of one pass. When pass n is published with value n, all three fields must
// agree.
struct Seen {
    std::uint64_t number;
    double spectrum;
    double reading;
    bool operator==(const Seen&) const = default;
};

// The listener writes through a reference, so `seen` has to outlive the subscription.
PassBus::Listener Recorder(std::vector<Seen>& seen) {
    return [&seen](const AnalysisPass& pass) {
        seen.push_back(
            {pass.number, pass.spectrum[kSpectrumBins - 1], pass.reading.deviationCents});
    };
}

TEST(PassBus, EveryListenerGetsEveryPassOnceInOrderAndAllGetAPassBeforeAnyGetsTheNext) {
    HeldTasks ui;
    PassBus bus(ui.Executor());
    std::vector<std::pair<char, std::uint64_t>> calls;
    PassSubscription a =
        bus.Subscribe([&](const AnalysisPass& pass) { calls.emplace_back('a', pass.number); });
    PassSubscription b =
        bus.Subscribe([&](const AnalysisPass& pass) { calls.emplace_back('b', pass.number); });
    for (int pass = 1; pass <= 3; ++pass)
        EXPECT_EQ(PublishMarked(bus, pass), static_cast<std::uint64_t>(pass));
    EXPECT_EQ(ui.tasks.size(), 1u) << "one delivery for passes waiting together";
    ui.Run();
    const std::vector<std::pair<char, std::uint64_t>> expected{{'a', 1}, {'b', 1}, {'a', 2},
                                                               {'b', 2}, {'a', 3}, {'b', 3}};
    EXPECT_EQ(calls, expected);
    // The queue was drained, so this publish has to post a new delivery; two listeners then bring
    // the six calls to eight.
    PublishMarked(bus, 4);
    ui.Run();
    EXPECT_EQ(calls.size(), 8u);
    EXPECT_EQ(calls.back(), std::pair('b', std::uint64_t{4}));
}

TEST(PassBus, AStalledListenersThreadLosesTheOldestPassesAndKeepsTheLatestWhole) {
    HeldTasks ui;
    PassBus bus(ui.Executor());
    std::vector<Seen> seen;
    PassSubscription subscription = bus.Subscribe(Recorder(seen));
    const int published = 3 * PassBus::kHeldPasses;
    for (int pass = 1; pass <= published; ++pass)
        PublishMarked(bus, pass);
    ui.Run();
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back(), (Seen{published, published * 1.0, published * 1.0}));
    // With the last number and the steps of one checked below, this count fixes the survivors as 2
    // * kHeldPasses + 1 to 3 * kHeldPasses.
    EXPECT_EQ(seen.size(), PassBus::kHeldPasses);
    for (std::size_t i = 0; i < seen.size(); ++i) {
        EXPECT_EQ(seen[i].spectrum, static_cast<double>(seen[i].number));
        EXPECT_EQ(seen[i].reading, static_cast<double>(seen[i].number));
        if (i > 0) {
            EXPECT_EQ(seen[i].number, seen[i - 1].number + 1);
        }
    }
}

TEST(PassBus, ANewListenerHearsOnlyLaterPassesAndACancelledOneNothingMore) {
    HeldTasks ui;
    PassBus bus(ui.Executor());
    std::vector<Seen> early, late;
    PassSubscription first = bus.Subscribe(Recorder(early));
    PassSubscription second;
    // Subscribes another listener during the delivery of pass 1; cancels the first during pass 2.
    PassSubscription host = bus.Subscribe([&](const AnalysisPass& pass) {
        // Changes the listener list from inside a delivery. Pass 3 takes the else branch again, so
        // Cancel is also called on a subscription already cancelled.
        if (pass.number == 1)
            second = bus.Subscribe(Recorder(late));
        else
            first.Cancel();
    });
    for (int pass = 1; pass <= 3; ++pass) {
        PublishMarked(bus, pass);
        ui.Run();
    }
    // `first` subscribed before `host`, so it is called earlier in the delivery of pass 2 and
    // records it before the cancel.
    EXPECT_EQ(early.size(), 2u) << "pass 2 reached it before it was cancelled";
    ASSERT_EQ(late.size(), 2u);
    EXPECT_EQ(late.front().number, 2u);
}

TEST(PassBus, LatestPassIsCopiedWholeAndEmptyBeforeAny) {
    PassBus bus;
    auto spectrum = std::make_unique<Spectrum>();
    // Filled with a value that is not zero, so the check below shows that CopyLatest overwrites
    // the caller's old contents even when no pass exists.
    spectrum->fill(9.0);
    PitchReading reading;
    bus.CopyLatest(*spectrum, reading);
    EXPECT_EQ((*spectrum)[0], 0.0);
    EXPECT_FALSE(reading.hasPitch);  // nothing heard yet, not A4 at 0 cents
    EXPECT_EQ(reading.noteIndex, kNoNote);
    EXPECT_EQ(bus.LatestNumber(), 0u);
    PublishMarked(bus, 5);
    PublishMarked(bus, 6);
    bus.CopyLatest(*spectrum, reading);
    EXPECT_EQ((*spectrum)[100], 6.0);
    EXPECT_EQ(reading.deviationCents, 6.0);
    // Numbers count passes, not values: the passes marked 5 and 6 are numbers 1 and 2, and 0 means
    // none yet.
    EXPECT_EQ(bus.LatestNumber(), 2u);
}

TEST(PassBus, DeliveriesAndSubscriptionsOutliveTheirBusSafely) {
    HeldTasks ui;
    std::vector<Seen> seen;
    // Declared outside the block so that it outlives the bus.
    PassSubscription subscription;
    {
        PassBus bus(ui.Executor());
        subscription = bus.Subscribe(Recorder(seen));
        PublishMarked(bus, 1);
    }
    // The delivery was posted while the bus lived but runs after its end: it must do nothing and
    // reach no listener.
    ui.Run();
    EXPECT_TRUE(seen.empty());
    subscription.Cancel();
}

// The worker publishes as fast as it can while the listeners' thread delivers as fast as it
// can: every pass a listener gets is whole, and numbers only rise.
TEST(PassBus, PublisherAndListenersThreadNeverTearAPass) {
    // The mutex and queue come before the bus because its executor uses both. The executor runs on
    // the worker's thread during a publish, while this thread empties the queue.
    std::mutex mutex;
    std::vector<std::function<void()>> posted;
    PassBus bus([&](std::function<void()> task) {
        std::lock_guard lock(mutex);
        posted.push_back(std::move(task));
    });
    // Needs no lock: the listener runs inside posted tasks, and this thread alone runs those.
    std::vector<Seen> seen;
    PassSubscription subscription = bus.Subscribe(Recorder(seen));
    constexpr int kPasses = 300;
    std::atomic<bool> done{false};
    std::thread worker([&] {
        for (int pass = 1; pass <= kPasses; ++pass)
            PublishMarked(bus, pass);
        done = true;
    });
    auto runPosted = [&] {
        std::vector<std::function<void()>> tasks;
        {
            std::lock_guard lock(mutex);
            // Takes the whole queue under the lock and runs it after release. A task that posted
            // another while the lock was held would block on the same mutex.
            tasks.swap(posted);
        }
        for (auto& task : tasks)
            task();
    };
    while (!done)
        runPosted();
    worker.join();
    // The loop may have seen `done` after a swap that missed the last posted task, so one more
    // round after the join collects it.
    runPosted();
    ASSERT_FALSE(seen.empty());
    // Passes in between may be dropped when this thread falls behind, but the last one must
    // arrive.
    EXPECT_EQ(seen.back().number, static_cast<std::uint64_t>(kPasses));
    int torn = 0, backwards = 0;
    for (std::size_t i = 0; i < seen.size(); ++i) {
        const auto number = static_cast<double>(seen[i].number);
        torn += seen[i].spectrum != number || seen[i].reading != number;
        // A repeated number counts as backwards too.
        backwards += i > 0 && seen[i].number <= seen[i - 1].number;
    }
    EXPECT_EQ(torn, 0);
    EXPECT_EQ(backwards, 0);
}

}  // namespace
}  // namespace tonvara
