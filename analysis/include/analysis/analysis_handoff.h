#pragma once
// The newest converted block, handed from sample intake (UI thread) to the analysis worker.
// A block published while the worker is busy overwrites the previous one, so the worker always
// analyses the newest block and at most one wake-up is pending. Each block carries where it
// starts in the audio intake took in.

#include <array>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <span>

#include "analysis/analysis_sizes.h"
#include "analysis/auto_reset_event.h"

namespace tonvara {

class AnalysisHandoff {
  public:
    // Intake, UI thread: copies the block in under AnalysisMutex, then signals the worker.
    // firstSample: the block's start, in samples.
    void Publish(std::span<const double, kBlockSamples> block, std::uint64_t firstSample = 0);

    // Worker: waits up to timeout for a published block; false on time-out.
    bool WaitForBlock(std::chrono::milliseconds timeout);
    // Worker: copies the newest block out under AnalysisMutex; returns where it starts.
    std::uint64_t Take(std::span<double, kBlockSamples> out);

  private:
    std::array<double, kBlockSamples> AnalysisWindow{};
    std::uint64_t windowStart_ = 0;
    std::mutex AnalysisMutex;
    AutoResetEvent AnalysisWakeEvent;
};

}  // namespace tonvara
