#pragma once
// The figures of one degree over a session: how many steady notes, how long they were held,
// the mean and spread of their pitch, a histogram of it and how it moved over the session.
// Mean, spread and histogram weigh every reading of a note alike, so a long note weighs more
// than a short one; the trend follows the notes' own means.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace tonvara {

inline constexpr double kHistogramBinCents = 2.0;
inline constexpr int kHistogramBins = 50;  // from -50 cents up to +50; beyond lands in the ends
inline constexpr double kHistogramLowestCents = -50.0;

class DegreeStatistics {
  public:
    // A steady note heard from `atSeconds` for `heldSeconds`, its readings' deviations in cents.
    void AddNote(double atSeconds, double heldSeconds, std::span<const double> cents);
    // Both sets of notes together (a degree over several octaves, say).
    void Merge(const DegreeStatistics& other);

    int Count() const { return count_; }
    double Seconds() const { return seconds_; }
    std::size_t Readings() const { return readings_; }
    double MeanCents() const { return readings_ == 0 ? 0.0 : sum_ / readings_; }
    // Standard deviation of the readings, 0 for fewer than two.
    double SdCents() const;
    // Cents per minute the notes' means moved by over the session (least squares), 0 until
    // there are notes at two different times.
    double TrendCentsPerMinute() const;
    const std::array<std::uint32_t, kHistogramBins>& Histogram() const { return histogram_; }
    static int BinOf(double cents);

  private:
    int count_ = 0;
    double seconds_ = 0.0;
    std::size_t readings_ = 0;
    double sum_ = 0.0;
    double sumSquares_ = 0.0;
    std::array<std::uint32_t, kHistogramBins> histogram_{};
    // Least-squares sums over the notes: time in minutes against the note's mean.
    double trendT_ = 0.0, trendY_ = 0.0, trendTT_ = 0.0, trendTY_ = 0.0;
};

}  // namespace tonvara
