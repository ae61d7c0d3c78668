// A pass of analysis must not touch the heap: this binary counts every allocation.

#include <gtest/gtest.h>

#include <memory>

#include "analysis/sample_intake.h"
#include "analysis/spectrum_analyzer.h"
#include "tests/support/allocation_counter.h"
#include "tests/support/test_signals.h"

namespace tonvara {
namespace {

TEST(AnalysisPass, IntakeAndPassAllocateNothing) {
    const CDoreme reference;
    auto analyzer = std::make_unique<SpectrumAnalyzer>(reference);
    auto feed = std::make_unique<FilePlayerFeed>();
    SampleIntake intake(analyzer->Handoff(), *feed);
    auto capture = std::make_unique<std::array<std::int16_t, kBlockSamples>>();
    const test::Block tone = test::HarmonicTone(293.66, {3000, 9000, 4000, 2000, 1000});
    std::copy(tone.begin(), tone.end(), capture->begin());

    const long before = test::allocations.load();
    for (int pass = 0; pass < 3; ++pass) {
        intake.IntakeBlock(*capture);
        ASSERT_TRUE(analyzer->RunPendingPass());
    }
    EXPECT_EQ(test::allocations.load() - before, 0);
}

}  // namespace
}  // namespace tonvara
