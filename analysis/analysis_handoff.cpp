#include "analysis/analysis_handoff.h"

#include <algorithm>

namespace tonvara {

void AnalysisHandoff::Publish(std::span<const double, kBlockSamples> block) {
    {
        std::lock_guard lock(AnalysisMutex);
        std::ranges::copy(block, AnalysisWindow.begin());
    }
    AnalysisWakeEvent.Signal();
}

bool AnalysisHandoff::WaitForBlock(std::chrono::milliseconds timeout) {
    return AnalysisWakeEvent.WaitFor(timeout);
}

void AnalysisHandoff::Take(std::span<double, kBlockSamples> out) {
    std::lock_guard lock(AnalysisMutex);
    std::ranges::copy(AnalysisWindow, out.begin());
}

}  // namespace tonvara
