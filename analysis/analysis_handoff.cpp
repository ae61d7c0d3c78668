/*
 * Passes a block and the position of its first sample from one thread to another. Both are written
 * and read under one lock, so Take never pairs samples with another block's position.
 */
#include "analysis/analysis_handoff.h"

#include <algorithm>

namespace tonvara {

void AnalysisHandoff::Publish(std::span<const double, kBlockSamples> block,
                              std::uint64_t firstSample) {
    {
        std::lock_guard lock(AnalysisMutex);
        std::ranges::copy(block, AnalysisWindow.begin());
        windowStart_ = firstSample;
    }
    // Signalled after the lock is released, so the woken thread need not wait for it.
    AnalysisWakeEvent.Signal();
}

bool AnalysisHandoff::WaitForBlock(std::chrono::milliseconds timeout) {
    return AnalysisWakeEvent.WaitFor(timeout);
}

std::uint64_t AnalysisHandoff::Take(std::span<double, kBlockSamples> out) {
    std::lock_guard lock(AnalysisMutex);
    std::ranges::copy(AnalysisWindow, out.begin());
    return windowStart_;
}

}  // namespace tonvara
