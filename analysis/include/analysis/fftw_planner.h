#pragma once
// FFTW's planner keeps process-wide state and is not thread-safe: every plan is made,
// destroyed, and every wisdom read or written, under this one lock. For the analysis's own
// sources only.

#include <fftw3.h>

#include <mutex>

namespace tonvara {

std::mutex& FftwPlannerMutex();

// A forward real-to-complex plan of n points, out of place, taken from wisdom when FFTW has
// measured this transform before, else estimated at once. Call under FftwPlannerMutex().
// Null when FFTW cannot plan. The buffers may be overwritten.
fftw_plan PlanRealForward(int n, double* input, fftw_complex* output);

}  // namespace tonvara
