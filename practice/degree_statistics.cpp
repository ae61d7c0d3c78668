/*
 * Keeps running sums instead of the notes themselves, so two sets merge by plain addition and
 * spread and trend are worked out on request. Readings feed the pitch sums and histogram, while a
 * note adds one point to the trend.
 */
#include "practice/degree_statistics.h"

#include <algorithm>
#include <cmath>

namespace tonvara {

int DegreeStatistics::BinOf(double cents) {
    const int bin =
        static_cast<int>(std::floor((cents - kHistogramLowestCents) / kHistogramBinCents));
    // 3 cents falls in bin 26; exactly 50 would give bin 50, one past the array, so the clamp puts
    // it in 49.
    return std::clamp(bin, 0, kHistogramBins - 1);
}

void DegreeStatistics::AddNote(double atSeconds, double heldSeconds,
                               std::span<const double> cents) {
    // A note without readings has no mean and would divide by zero below.
    if (cents.empty()) {
        return;
    }
    double noteSum = 0.0;
    for (const double c : cents) {
        noteSum += c;
        sumSquares_ += c * c;
        ++histogram_[BinOf(c)];
    }
    sum_ += noteSum;
    readings_ += cents.size();
    ++count_;
    seconds_ += heldSeconds;
    const double minutes = atSeconds / 60.0;
    const double noteMean = noteSum / static_cast<double>(cents.size());
    trendT_ += minutes;
    trendY_ += noteMean;
    trendTT_ += minutes * minutes;
    trendTY_ += minutes * noteMean;
}

void DegreeStatistics::Merge(const DegreeStatistics& other) {
    count_ += other.count_;
    seconds_ += other.seconds_;
    readings_ += other.readings_;
    sum_ += other.sum_;
    sumSquares_ += other.sumSquares_;
    for (int i = 0; i < kHistogramBins; ++i) {
        histogram_[i] += other.histogram_[i];
    }
    trendT_ += other.trendT_;
    trendY_ += other.trendY_;
    trendTT_ += other.trendTT_;
    trendTY_ += other.trendTY_;
}

double DegreeStatistics::SdCents() const {
    if (readings_ < 2) {
        return 0.0;
    }
    const double n = static_cast<double>(readings_);
    const double variance = (sumSquares_ - sum_ * sum_ / n) / (n - 1.0);
    // Rounding can leave the variance of near-equal readings slightly negative, which the square
    // root would turn into NaN.
    return std::sqrt(std::max(variance, 0.0));
}

double DegreeStatistics::TrendCentsPerMinute() const {
    const double n = count_;
    const double spread = n * trendTT_ - trendT_ * trendT_;
    // Notes all at (nearly) one time say nothing of a trend.
    if (count_ < 2 || spread <= 1e-12 * n * n) {
        return 0.0;
    }
    // Means of 2 and 6 cents at minutes 1 and 3 give (2 * 20 - 4 * 8) / 4 = 2 cents per minute.
    return (n * trendTY_ - trendT_ * trendY_) / spread;
}

}  // namespace tonvara
