#include "analysis/spectrum_analyzer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "analysis/pass_bus.h"
#include "analysis/window_analysis.h"
#include "tests/support/test_signals.h"

namespace tonvara {
namespace {

using namespace std::chrono_literals;
using test::Block;
using Spectrum = std::array<double, kSpectrumBins>;

// The reference every analyser here works against: A4 = 440 Hz.
const PitchReference reference;

template <typename Predicate>
bool WaitUntil(Predicate done, std::chrono::milliseconds limit = 2000ms) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

TEST(SpectrumAnalyzer, NothingToShowBeforeTheFirstPass) {
    SpectrumAnalyzer analyzer(reference);
    // It once read as A4 at 0 cents, in green.
    EXPECT_FALSE(analyzer.ReadPitchReading().hasPitch);
    EXPECT_EQ(analyzer.ReadPitchReading().noteIndex, kNoNote);
    EXPECT_EQ(analyzer.PassCount(), 0u);
}

// The mode may change between any two passes of one analyser: each reading is wholly of the
// mode its pass began in, nothing of a precision reading lingers in a classic one.
TEST(SpectrumAnalyzer, ModeChangedBetweenPassesGivesWholeReadingsOfEachMode) {
    SpectrumAnalyzer analyzer(reference);
    const Block vibratoFree = test::HarmonicTone(293.66, {3000, 9000, 4000});
    struct Step {
        AnalysisMode mode;
        bool silent;
        bool hasPitch;
        int noteIndex;  // 0: whatever the classic analysis makes of silence
    };
    for (const Step& step : {Step{AnalysisMode::Classic, true, true, 0},
                             Step{AnalysisMode::Precision, true, false, kNoNote},
                             Step{AnalysisMode::Precision, false, true, 41},
                             Step{AnalysisMode::Precision, true, false, kNoNote},
                             Step{AnalysisMode::Classic, true, true, 0}}) {
        analyzer.SetAnalysisMode(step.mode);
        analyzer.Handoff().Publish(step.silent ? test::Constant(0.0) : vibratoFree);
        ASSERT_TRUE(analyzer.RunPendingPass());
        const PitchReading reading = analyzer.ReadPitchReading();
        EXPECT_EQ(reading.mode, step.mode);
        EXPECT_EQ(reading.hasPitch, step.hasPitch);
        EXPECT_EQ(reading.Current() > 0.0, step.hasPitch);
        if (step.noteIndex != 0) {
            EXPECT_EQ(reading.noteIndex, step.noteIndex);
        }
        EXPECT_EQ(reading.vibratoRateHz, 0.0);
    }
}

TEST(SpectrumAnalyzer, IdleWorkerStopsWithinAboutTenMilliseconds) {
    SpectrumAnalyzer analyzer(reference);
    ASSERT_TRUE(analyzer.StartAnalyzer());
    std::this_thread::sleep_for(30ms);
    const auto start = std::chrono::steady_clock::now();
    analyzer.StopAnalyzer();
    EXPECT_LT(std::chrono::steady_clock::now() - start, 100ms);  // 10 ms plus a busy machine
    EXPECT_FALSE(analyzer.IsRunning());
}

TEST(SpectrumAnalyzer, TwoBlocksBeforeAWakeGiveOnePassOnTheNewer) {
    SpectrumAnalyzer analyzer(reference);
    analyzer.Handoff().Publish(test::Constant(0.0));
    analyzer.Handoff().Publish(test::Sine(440.0, 10000));
    ASSERT_TRUE(analyzer.StartAnalyzer());
    ASSERT_TRUE(WaitUntil([&] { return analyzer.PassCount() == 1; }));
    std::this_thread::sleep_for(40ms);
    analyzer.StopAnalyzer();
    EXPECT_EQ(analyzer.PassCount(), 1u);
    EXPECT_NEAR(analyzer.ReadPitchReading().Current(), 439.98, 0.01);
}

// The listeners' thread stands still (its tasks are kept, never run): the worker goes on
// publishing, each pass whole, numbered and placed in the audio intake took in.
TEST(SpectrumAnalyzer, WorkerNeverWaitsForTheListenersThread) {
    std::mutex mutex;
    int posted = 0;
    SpectrumAnalyzer analyzer(reference, [&](std::function<void()>) {
        std::lock_guard lock(mutex);
        ++posted;
    });
    ASSERT_TRUE(analyzer.StartAnalyzer());
    for (std::uint64_t block = 0; block < 4; ++block) {
        analyzer.Handoff().Publish(test::Sine(440.0, 10000), 1000 + block * kBlockSamples);
        ASSERT_TRUE(WaitUntil([&] { return analyzer.PassCount() == block + 1; }));
    }
    analyzer.StopAnalyzer();
    EXPECT_EQ(analyzer.Passes().LatestNumber(), 4u);
    std::lock_guard lock(mutex);
    EXPECT_EQ(posted, 1) << "one delivery waits for all four passes";
}

TEST(SpectrumAnalyzer, PassesCarryTheirNumberAndAudioPositionAndAClearIsOneMore) {
    std::vector<std::function<void()>> tasks;
    SpectrumAnalyzer analyzer(
        reference, [&](std::function<void()> task) { tasks.push_back(std::move(task)); });
    std::vector<std::pair<std::uint64_t, std::uint64_t>> seen;  // number, first sample
    std::vector<bool> pitched;
    PassSubscription subscription = analyzer.Passes().Subscribe([&](const AnalysisPass& pass) {
        seen.emplace_back(pass.number, pass.firstSample);
        pitched.push_back(pass.reading.hasPitch);
    });
    for (std::uint64_t block = 0; block < 2; ++block) {
        analyzer.Handoff().Publish(test::Sine(440.0, 10000), block * kBlockSamples);
        ASSERT_TRUE(analyzer.RunPendingPass());
    }
    analyzer.ClearReading();
    ASSERT_EQ(tasks.size(), 1u);
    tasks.front()();
    const std::vector<std::pair<std::uint64_t, std::uint64_t>> expected{
        {1, 0}, {2, kBlockSamples}, {3, 2 * kBlockSamples}};
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(pitched, (std::vector<bool>{true, true, false}));
    EXPECT_EQ(analyzer.PassCount(), 2u) << "a clear is published, not analysed";
}

// The executor breaks its contract and blocks the worker inside the post, until released.
class StuckExecutor {
  public:
    void Post() {
        std::unique_lock lock(mutex_);
        entered_ = true;
        cv_.notify_all();
        cv_.wait(lock, [this] { return released_; });
    }
    bool WaitEntered() {
        std::unique_lock lock(mutex_);
        return cv_.wait_for(lock, 5s, [this] { return entered_; });
    }
    void Release() {
        std::lock_guard lock(mutex_);
        released_ = true;
        cv_.notify_all();
    }

  private:
    std::mutex mutex_;
    std::condition_variable cv_;
    bool entered_ = false, released_ = false;
};

TEST(SpectrumAnalyzer, WorkerStuckPastTheLimitIsLeftBehindSafely) {
    // Lives to the end of the process, as the detached worker may still use it.
    static StuckExecutor executor;
    {
        SpectrumAnalyzer analyzer(reference, [](std::function<void()>) { executor.Post(); });
        ASSERT_TRUE(analyzer.StartAnalyzer());
        analyzer.Handoff().Publish(test::Sine(440.0, 10000));
        ASSERT_TRUE(executor.WaitEntered()) << "the worker posted nothing within 5 s";
        const auto start = std::chrono::steady_clock::now();
        analyzer.StopAnalyzer(50ms);
        EXPECT_LT(std::chrono::steady_clock::now() - start, 500ms);
        EXPECT_FALSE(analyzer.IsRunning());
        EXPECT_FALSE(analyzer.StartAnalyzer());  // the detached worker still owns the state
    }
    // The analyser is gone; the detached worker finishes its pass on its own state.
    executor.Release();
}

TEST(SpectrumAnalyzer, ReadersSeeOneWholePass) {
    // Two tones alternate. A spectrum copied halfway through a pass would show both peaks or
    // neither; a whole pass shows exactly one, and its reading is the same tone's.
    const Block low = test::Sine(300.0, 10000), high = test::Sine(1200.0, 10000);
    const int lowPeak = 223, highPeak = 892;  // f * 32768 / 44100, rounded
    constexpr double kLoud = 5000.0;

    SpectrumAnalyzer analyzer(reference);
    ASSERT_TRUE(analyzer.StartAnalyzer());
    std::atomic<bool> done{false};
    std::thread writer([&] {
        for (int pass = 0; pass < 40; ++pass) {
            analyzer.Handoff().Publish(pass % 2 ? high : low);
            EXPECT_TRUE(WaitUntil([&] { return analyzer.PassCount() == pass + 1u; }))
                << "pass " << pass + 1 << " not done within 2 s";
        }
        done = true;
    });
    auto seen = std::make_unique<Spectrum>();
    PitchReading reading;
    int reads = 0, mixed = 0, mispaired = 0;
    while (!done) {
        const bool passed = analyzer.PassCount() > 0;
        analyzer.ReadPass(*seen, reading);
        std::this_thread::sleep_for(100us);
        if (!passed)
            continue;
        ++reads;
        const bool lowShown = (*seen)[lowPeak] > kLoud;
        if (lowShown == ((*seen)[highPeak] > kLoud))
            ++mixed;
        if (std::abs(reading.Current() - (lowShown ? 300.0 : 1200.0)) > 1.0)
            ++mispaired;
    }
    writer.join();
    analyzer.StopAnalyzer();
    EXPECT_GT(reads, 0);
    EXPECT_EQ(mixed, 0);
    EXPECT_EQ(mispaired, 0);
}

TEST(SpectrumAnalyzer, ReferenceSteppedWhilePassesRunNeverTearsAPass) {
    // In silence a pass reads the first bin of its search range, which moves with A4, and
    // measures it against that table's notes: a pass that took rows of two tables would give a
    // fundamental and deviation that no single table gives.
    std::vector<double> steps;
    std::vector<std::pair<double, double>> wholeTablePasses;
    for (double a4 = kLowestFreqOfA4; a4 <= kHighestFreqOfA4; a4 += 0.5) {
        steps.push_back(a4);
        WindowAnalysis one(AnalysisMode::Classic);
        const PitchReading r = one.Analyse(test::Constant(0.0), 0, NoteTable(a4)).reading;
        wholeTablePasses.emplace_back(r.Current(), r.deviationCents);
    }

    PitchReference stepped;
    SpectrumAnalyzer analyzer(stepped);
    ASSERT_TRUE(analyzer.StartAnalyzer());
    std::atomic<bool> done{false};
    std::thread feeder([&] {
        const Block silence = test::Constant(0.0);
        for (int pass = 0; pass < 150; ++pass) {
            analyzer.Handoff().Publish(silence);
            EXPECT_TRUE(WaitUntil([&] { return analyzer.PassCount() == pass + 1u; }))
                << "pass " << pass + 1 << " not done within 2 s";
        }
        done = true;
    });
    // This thread plays the parameter dialog, stepping A4 through its range as fast as it can.
    int reads = 0, torn = 0;
    for (std::size_t i = 0; !done; i = (i + 1) % steps.size()) {
        stepped.SetFreqOfA4(steps[i]);
        const bool passed = analyzer.PassCount() > 0;
        const PitchReading r = analyzer.ReadPitchReading();
        if (!passed)
            continue;
        ++reads;
        if (std::ranges::find(wholeTablePasses, std::pair{r.Current(), r.deviationCents}) ==
            wholeTablePasses.end())
            ++torn;
    }
    feeder.join();
    analyzer.StopAnalyzer();
    EXPECT_GT(reads, 0);
    EXPECT_EQ(torn, 0);
}

}  // namespace
}  // namespace tonvara
