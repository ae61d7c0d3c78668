// A pass of analysis, and its delivery to a listener, must not touch the heap: this binary counts
// every allocation.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <tuple>
#include <vector>

#include "analysis/spectrum_analyzer.h"
#include "audio/sample_intake.h"
#include "tests/support/allocation_counter.h"
#include "tests/support/test_signals.h"

namespace tonvara {
namespace {

// The mode, and whether a drone is taken out.
class PassAllocation : public testing::TestWithParam<std::tuple<AnalysisMode, bool>> {};

TEST_P(PassAllocation, IntakePassAndDeliveryAllocateNothing) {
    const PitchReference reference;
    // The listeners' loop, grown beforehand as the UI notice loop's queue grows once.
    std::vector<std::function<void()>> posted;
    posted.reserve(4);
    auto analyzer = std::make_unique<SpectrumAnalyzer>(
        reference, [&posted](std::function<void()> task) { posted.push_back(std::move(task)); });
    std::uint64_t heard = 0;
    const PassSubscription listener =
        analyzer->Passes().Subscribe([&heard](const AnalysisPass& pass) { heard = pass.number; });
    analyzer->SetAnalysisMode(std::get<0>(GetParam()));
    analyzer->SetDroneHz(std::get<1>(GetParam()) ? 220.0 : 0.0);
    auto feed = std::make_unique<FilePlayerFeed>();
    const SourceSelection selection(*feed);
    SampleIntake intake(analyzer->Handoff(), selection);
    auto capture = std::make_unique<std::array<std::int16_t, kBlockSamples>>();
    const test::Block tone = test::HarmonicTone(293.66, {3000, 9000, 4000, 2000, 1000});
    std::copy(tone.begin(), tone.end(), capture->begin());

    const long before = test::allocations.load();
    for (int pass = 0; pass < 3; ++pass) {
        intake.IntakeBlock(*capture);
        ASSERT_TRUE(analyzer->RunPendingPass());
        for (auto& task : posted)
            task();
        posted.clear();
    }
    EXPECT_EQ(test::allocations.load() - before, 0);
    EXPECT_EQ(heard, 3u);
}

INSTANTIATE_TEST_SUITE_P(BothModes, PassAllocation,
                         testing::Combine(testing::Values(AnalysisMode::Classic,
                                                          AnalysisMode::Precision),
                                          testing::Bool()));

}  // namespace
}  // namespace tonvara
