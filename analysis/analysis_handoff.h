#pragma once
// The newest converted block, handed from sample intake (UI thread) to the analysis worker.
// A block published while the worker is busy overwrites the previous one, so the worker always
// analyses the newest block and at most one wake-up is pending.

#include <array>
#include <chrono>
#include <mutex>
#include <span>

#include "analysis/analysis_sizes.h"
#include "analysis/auto_reset_event.h"

namespace tonvara {

class AnalysisHandoff {
  public:
    // Intake, UI thread: copies the block in under AnalysisMutex, then signals the worker.
    void Publish(std::span<const double, kBlockSamples> block);

    // Worker: waits up to timeout for a published block; false on time-out.
    bool WaitForBlock(std::chrono::milliseconds timeout);
    // Worker: copies the newest block out under AnalysisMutex.
    void Take(std::span<double, kBlockSamples> out);

  private:
    std::array<double, kBlockSamples> AnalysisWindow{};
    std::mutex AnalysisMutex;
    AutoResetEvent AnalysisWakeEvent;
};

}  // namespace tonvara
