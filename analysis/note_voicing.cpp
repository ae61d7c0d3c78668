/*
 * Accepts a partial as a note when it passes a fixed floor and stands at ten times the median
 * windowed magnitude around it.
 */
#include "analysis/note_voicing.h"

#include <algorithm>

namespace tonvara {
namespace {

constexpr double kLeastPeak = 8.0;
constexpr double kAboveMedian = 10.0;
constexpr int kReach = 256;
constexpr int kFirstBin = 2, kLastBin = static_cast<int>(kSpectrumBins) - 3;  // of the window

}  // namespace

NoteVoicing::NoteVoicing() : neighbourhood_(2 * kReach + 1) {}

bool NoteVoicing::HearsNote(TransformBins bins, int bin, double peak) {
    // Written negated so that a NaN peak is refused too.
    if (!(peak >= kLeastPeak))
        return false;
    // Near the spectrum's ends the range shrinks: bin 10 takes bins 2..266, 265 values.
    const int first = std::max(bin - kReach, kFirstBin);
    const int last = std::min(bin + kReach, kLastBin);
    const auto begin = neighbourhood_.begin();
    const auto end = begin + (last - first + 1);
    for (int k = first; k <= last; ++k)
        begin[k - first] = WindowedMagnitude(bins, k);
    // A few strong partials barely move a median.
    const auto middle = begin + (end - begin) / 2;
    std::nth_element(begin, middle, end);
    return peak >= kAboveMedian * *middle;
}

}  // namespace tonvara
