/*
 * Passes sample windows between threads through two mutex-guarded slots, one per kind of analysis,
 * each holding only the newest window. Publish fills the slots its readers ask for and signals;
 * WaitForWindow waits for that signal, and Take copies out and empties whatever is pending.
 */
#include "analysis/analysis_handoff.h"

#include <algorithm>
#include <tuple>
#include <utility>

namespace tonvara {

void AnalysisHandoff::Publish(std::span<const double, kBlockSamples> window,
                              std::uint64_t firstSample, WindowReaders readers, AudioSource source,
                              bool ownSound) {
    if (!readers.classic && !readers.precision && !readers.heldStill)
        return;
    {
        std::lock_guard lock(mutex_);
        // Only a position is kept here, no samples; it stands until Take, even if later calls
        // leave the flag unset.
        if (readers.heldStill)
            heldStill_ = firstSample;
        for (auto [reads, waiting] :
             {std::pair(readers.classic, &classic_), std::pair(readers.precision, &precision_)}) {
            // The skipped slot keeps its earlier window, so one Take may return windows with
            // different starts.
            if (!reads)
                continue;
            std::ranges::copy(window, waiting->window.begin());
            waiting->start = firstSample;
            waiting->source = source;
            waiting->ownSound = ownSound;
            waiting->pending = true;
        }
    }
    // Signalled after the lock is released, so the woken thread need not wait for this one to let
    // go.
    wake_.Signal();
}

bool AnalysisHandoff::WaitForWindow(std::chrono::milliseconds timeout) {
    return wake_.WaitFor(timeout);
}

TakenWindows AnalysisHandoff::Take(std::span<double, kBlockSamples> classic,
                                   std::span<double, kBlockSamples> precision) {
    TakenWindows taken;
    std::lock_guard lock(mutex_);
    taken.heldStill = std::exchange(heldStill_, std::nullopt);
    for (auto [waiting, out, start, source, own] :
         {std::tuple(&classic_, classic, &taken.classic, &taken.classicSource,
                     &taken.classicOwnSound),
          std::tuple(&precision_, precision, &taken.precision, &taken.precisionSource,
                     &taken.precisionOwnSound)}) {
        // The caller's buffer stays untouched here, so its contents count only when the matching
        // start was set.
        if (!waiting->pending)
            continue;
        std::ranges::copy(waiting->window, out.begin());
        *start = waiting->start;
        *source = waiting->source;
        *own = waiting->ownSound;
        waiting->pending = false;
    }
    return taken;
}

}  // namespace tonvara
