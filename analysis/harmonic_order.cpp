#include "analysis/harmonic_order.h"

#include <algorithm>
#include <cmath>

namespace tonvara {
namespace {

constexpr int kMostDivisor = 8;
constexpr int kHarmonics = 8;  // scored per candidate fundamental
constexpr int kReach = 2;      // bins either side of each harmonic's place
constexpr double kAbsoluteThreshold = 327.0;
constexpr double kRelativeThreshold = 0.04;  // of the strongest partial
constexpr double kMargin = 1.05;             // a higher divisor must beat the best by 5 %

}  // namespace

int HarmonicOrder(std::span<const double, kSpectrumBins> magnitude, double partialBin, double peak,
                  int lowestBin) {
    const double threshold = std::min(kAbsoluteThreshold, kRelativeThreshold * peak);
    const int lastBin = static_cast<int>(kSpectrumBins) - 1;
    double bestScore = 0.0;
    int order = 1;
    for (int d = 1; d <= kMostDivisor && partialBin / d >= lowestBin; ++d) {
        // Each harmonic counts with its strongest bin near where it should lie.
        double score = 0.0;
        for (int h = 1; h <= kHarmonics; ++h) {
            const int place = static_cast<int>(std::lround(h * partialBin / d));
            if (place + kReach > lastBin)
                break;
            const double strongest = *std::max_element(magnitude.begin() + place - kReach,
                                                       magnitude.begin() + place + kReach + 1);
            if (strongest > threshold)
                score += strongest;
        }
        if (score > kMargin * bestScore) {
            bestScore = score;
            order = d;
        }
    }
    return order;
}

}  // namespace tonvara
