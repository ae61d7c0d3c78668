#pragma once
// Which harmonic of its note the strongest partial is, for the precision analysis: a comb over
// the first eight harmonics of each candidate fundamental (the partial divided by 1 to 8), with
// a threshold relative to the partial, so that quiet notes and reed-like spectra whose 5th or
// 7th partial is the strongest still find their fundamental.

#include <span>

#include "analysis/analysis_sizes.h"

namespace tonvara {

// magnitude: the pass's spectrum (noise floor removed); partialBin: the strongest partial's
// fractional bin; peak: its magnitude. Divisors go up while partialBin / divisor stays at or
// above lowestBin. Returns the divisor, 1..8.
int HarmonicOrder(std::span<const double, kSpectrumBins> magnitude, double partialBin, double peak,
                  int lowestBin);

}  // namespace tonvara
