#pragma once
// A partial's frequency and strength, read from the block's transform through a sine window.
//
// The sine window sin(pi j / 8192) is the sum of two complex exponentials two padded bins apart
// on either side, so the windowed block's transform at padded bin k is (X[k-2] - X[k+2]) / 2i:
// once X is known the window costs nothing. Its power at bin k is the power of the fine search
// at k * 44100 / 32768 Hz; between bins the top of its main lobe is found by interpolation.

#include <optional>
#include <span>

#include "analysis/pass_stages.h"

namespace tonvara {

struct PartialMeasure {
    double bin;        // fractional bin of the top: bin * 44100 / 32768 Hz
    double magnitude;  // of the windowed top, scaled so a sine of amplitude A shows about A
};

// Magnitude of the sine-windowed block at bin k (2 <= k <= 16381), in the scale above.
double WindowedMagnitude(TransformBins bins, int k);
// The same at bins first .. first + out.size() - 1 (all within 2 .. 16381), in one sweep.
void WindowedMagnitudes(TransformBins bins, int first, std::span<double> out);

// Climbs from `start` to the top of the windowed lobe it lies on, moving at most `reach` bins,
// and interpolates between the top bin and its neighbours. Nothing when the power still rises
// at the limit or the climb would leave bins 3..16380.
std::optional<PartialMeasure> MeasurePartial(TransformBins bins, int start, int reach);

}  // namespace tonvara
