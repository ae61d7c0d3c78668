#include "analysis/drone_filter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tonvara {
namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
// Share of a chunk's energy the drone may leave unexplained in a chunk of the drone alone; for
// measuring the drift while it is not known, more, as a drone whose phase moves is known only
// from a moment ago.
constexpr double kAloneShare = 0.01;
constexpr double kDriftingAloneShare = 0.1;
// A chunk quieter than this RMS (about -72 dBFS) tells nothing of the drone.
constexpr double kQuietestRms = 8.0;
// Weight of a chunk that holds more than the drone, against one of the drone alone.
constexpr double kOtherWeight = 0.01;
// The drone fades in over 0.3 s, heard a little later: until then its level says nothing of
// what follows, and a window is fitted on its own.
constexpr std::uint64_t kSettleChunks = 43;  // 0.5 s
// Chunks of the drone alone this far apart tell how fast its phase moves; a few such pairs
// are enough. A clock further off than kMostDrift is no clock.
constexpr std::uint64_t kDriftLag = 32;  // 0.37 s
constexpr int kLeastDriftPairs = 8;
constexpr double kSteadyStrength = 0.05;  // how far a partial's strength may move in a pair
constexpr double kMostDrift = 1e-3;
// How fast a chunk of the drone alone counts less as it ages: while the drift is not known
// (the drone's phase may be moving by 10 degrees a second), hardly longer than a window; once
// it is, over a couple of seconds.
constexpr double kDriftingAloneChunks = 22.0;  // 0.25 s
constexpr double kSteadyAloneChunks = 172.0;   // 2 s

// The phase of e^(i w n) with w = 2 pi cyclesPerSample, from the fraction of a cycle at n.
double PhaseAt(double cyclesPerSample, std::uint64_t n) {
    const double cycles = cyclesPerSample * static_cast<double>(n);
    return kTwoPi * (cycles - std::floor(cycles));
}

double Energy(std::span<const double> x) {
    double sum = 0.0;
#pragma omp simd reduction(+ : sum)
    for (std::size_t n = 0; n < x.size(); ++n)
        sum += x[n] * x[n];
    return sum;
}

}  // namespace

DroneFilter::DroneFilter() : ring_(kRing), residual_(kBlockSamples) {}

void DroneFilter::Forget() {
    if (!started_)
        return;
    started_ = false;
    drift_ = 0.0;
    driftKnown_ = false;
    nextChunk_ = 0;
    firstChunk_ = 0;
    estimate_ = {};
    for (Chunk& chunk : ring_)
        chunk.heard = Heard::Nothing;
}

bool DroneFilter::Remove(double droneHz, std::uint64_t firstSample,
                         std::span<double, kBlockSamples> window) {
    if (droneHz != droneHz_) {
        Forget();
        droneHz_ = droneHz;
        partials_ = 0;
        for (int h = 1; h <= kDronePartials && h * droneHz < kSampleRate / 2.0; ++h) {
            const double omega = kTwoPi * h * droneHz / kSampleRate;
            // The sum of e^(-2 i w n) over a chunk from n = 0.
            mirrorSum_[partials_] = (1.0 - std::polar(1.0, -2.0 * omega * kChunk)) /
                                    (1.0 - std::polar(1.0, -2.0 * omega));
            omega_[partials_++] = omega;
        }
    }
    if (started_ && firstSample < lastStart_)
        Forget();
    Take(firstSample, window);
    lastStart_ = firstSample;
    Estimate((firstSample + kChunk - 1) / kChunk);
    Subtract(firstSample, window);

    const double total = Energy(window);
    const double played = Energy(residual_);
    if (played < kPlayedEnergyShare * total || played < kPlayedRms * kPlayedRms * kBlockSamples)
        return false;
    std::ranges::copy(residual_, window.begin());
    return true;
}

void DroneFilter::Take(std::uint64_t firstSample, std::span<const double, kBlockSamples> window) {
    const std::uint64_t first = (firstSample + kChunk - 1) / kChunk;
    const std::uint64_t end = (firstSample + kBlockSamples) / kChunk;  // past the last
    if (!started_) {
        started_ = true;
        firstChunk_ = first;
        nextChunk_ = first;
    }
    for (std::uint64_t c = std::max(first, nextChunk_); c < end; ++c) {
        const double* x = window.data() + (c * kChunk - firstSample);
        // Goertzel's recurrence per partial, all partials in one sweep: y = s1 - e^(-iw) s2 is
        // the sum of x[m] e^(iw (L-1-m)) over the chunk's L samples.
        std::array<double, kDronePartials> coefficient{}, s1{}, s2{};
        for (int h = 0; h < partials_; ++h)
            coefficient[h] = 2.0 * std::cos(omega_[h]);
        for (int m = 0; m < kChunk; ++m) {
            for (int h = 0; h < kDronePartials; ++h) {
                const double s0 = x[m] + coefficient[h] * s1[h] - s2[h];
                s2[h] = s1[h];
                s1[h] = s0;
            }
        }
        Chunk& chunk = ring_[c % kRing];
        chunk.number = c;
        chunk.heard = Heard::Unjudged;
        chunk.energy = Energy(std::span(x, kChunk));
        const std::uint64_t last = c * kChunk + kChunk - 1;
        for (int h = 0; h < partials_; ++h) {
            const std::complex<double> y = s1[h] - std::polar(1.0, -omega_[h]) * s2[h];
            chunk.sums[h] = std::polar(1.0, -PhaseAt(omega_[h] / kTwoPi, last)) * y;
            chunk.mirror[h] =
                std::polar(1.0, -PhaseAt(omega_[h] / std::numbers::pi, c * kChunk)) * mirrorSum_[h];
        }
    }
    nextChunk_ = std::max(nextChunk_, end);
}

std::complex<double> DroneFilter::OwnSum(const Chunk& chunk, int h,
                                         std::complex<double> turnedBack) const {
    // A chunk's sum at w of Re(A e^(i w n)) also holds A* / 2 times the sum of e^(-2 i w n), a
    // few percent of it: known from the last estimate, it is taken away.
    return chunk.sums[h] -
           0.5 * std::conj(estimate_[h]) * turnedBack * turnedBack * chunk.mirror[h];
}

void DroneFilter::MeasureDrift(std::uint64_t oldest) {
    std::array<std::complex<double>, kDronePartials> turned{};
    std::array<int, kDronePartials> pairs{};
    const double alone = driftKnown_ ? kAloneShare : kDriftingAloneShare;
    const std::uint64_t first = std::max(oldest, firstChunk_ + kDriftLag);
    std::array<std::complex<double>, kDronePartials> backNow{}, backThen{}, backStep{};
    for (int h = 0; h < partials_; ++h) {
        const double cycles = drift_ * (h + 1) / kTwoPi;
        backNow[h] = std::polar(1.0, -PhaseAt(cycles, first * kChunk + kChunk / 2));
        backThen[h] = std::polar(1.0, -PhaseAt(cycles, (first - kDriftLag) * kChunk + kChunk / 2));
        backStep[h] = std::polar(1.0, -drift_ * (h + 1) * kChunk);
    }
    for (std::uint64_t c = first; c < nextChunk_; ++c) {
        const Chunk& now = ring_[c % kRing];
        const Chunk& then = ring_[(c - kDriftLag) % kRing];
        const bool pair = now.number == c && then.number == c - kDriftLag &&
                          now.heard == Heard::Judged && then.heard == Heard::Judged &&
                          now.unexplained <= alone && then.unexplained <= alone;
        for (int h = 0; h < partials_; ++h) {
            if (pair) {
                const std::complex<double> a = OwnSum(now, h, backNow[h]),
                                           b = OwnSum(then, h, backThen[h]);
                // Another clock turns a partial's phase but leaves its strength; a note beating
                // with it does not.
                if (std::abs(std::abs(a) - std::abs(b)) <=
                    kSteadyStrength * std::max(std::abs(a), std::abs(b))) {
                    turned[h] += a * std::conj(b);
                    ++pairs[h];
                }
            }
            backNow[h] *= backStep[h];
            backThen[h] *= backStep[h];
        }
    }
    // Each partial's turn over the lag, as the fundamental's, weighted by how clearly it shows.
    double sum = 0.0, weights = 0.0;
    for (int h = 0; h < partials_; ++h) {
        if (pairs[h] < kLeastDriftPairs)
            continue;
        const double weight = std::abs(turned[h]);
        sum += weight * std::arg(turned[h]) / static_cast<double>(kDriftLag * kChunk * (h + 1));
        weights += weight;
    }
    if (!(weights > 0.0))
        return;
    const double drift = sum / weights;
    if (std::abs(drift) <= kMostDrift * omega_[0]) {
        drift_ = drift;
        driftKnown_ = true;
    }
}

void DroneFilter::Estimate(std::uint64_t windowChunk) {
    if (nextChunk_ <= firstChunk_) {
        estimate_ = {};
        return;
    }
    const std::uint64_t settled = firstChunk_ + kSettleChunks;
    const std::uint64_t oldest =
        nextChunk_ <= settled
            ? std::max(firstChunk_, windowChunk)
            : std::max(settled, nextChunk_ > kKeptChunks ? nextChunk_ - kKeptChunks : 0);
    MeasureDrift(nextChunk_ > kKeptChunks ? std::max(firstChunk_, nextChunk_ - kKeptChunks)
                                          : firstChunk_);
    const std::uint64_t count = nextChunk_ - oldest;
    // The taper sin^2(pi (j + 1/2) / count), its sine turned on chunk by chunk; and each
    // chunk's sum turned back by the drift since sample 0 at its middle.
    const double step = std::numbers::pi / static_cast<double>(count);
    const std::complex<double> turn = std::polar(1.0, step);
    std::complex<double> at = std::polar(1.0, step / 2.0);
    std::array<std::complex<double>, kDronePartials> back{}, backStep{};
    for (int h = 0; h < partials_; ++h) {
        const double cycles = drift_ * (h + 1) / kTwoPi;
        back[h] = std::polar(1.0, -PhaseAt(cycles, oldest * kChunk + kChunk / 2));
        backStep[h] = std::polar(1.0, -drift_ * (h + 1) * kChunk);
    }
    const double aloneChunks = driftKnown_ ? kSteadyAloneChunks : kDriftingAloneChunks;
    const double younger = std::exp(1.0 / aloneChunks);
    double alone = std::exp(-static_cast<double>(count - 1) / aloneChunks);
    std::array<std::complex<double>, kDronePartials> sum{};
    double weights = 0.0;
    for (std::uint64_t c = oldest; c < nextChunk_; ++c, at *= turn, alone *= younger) {
        const Chunk& chunk = ring_[c % kRing];
        const bool counts = chunk.number == c && chunk.heard != Heard::Nothing;
        const bool droneAlone = chunk.heard == Heard::Judged && chunk.unexplained <= kAloneShare;
        const double weight = !counts      ? 0.0
                              : droneAlone ? alone
                                           : kOtherWeight * at.imag() * at.imag();
        weights += weight;
        for (int h = 0; h < partials_; ++h) {
            if (weight > 0.0)
                sum[h] += weight * OwnSum(chunk, h, back[h]) * back[h];
            back[h] *= backStep[h];
        }
    }
    if (!(weights > 0.0)) {
        estimate_ = {};
        return;
    }
    // A chunk's sum at w of A cos(w n + phi) is about L A e^(i phi) / 2.
    for (int h = 0; h < partials_; ++h)
        estimate_[h] = 2.0 * sum[h] / (weights * kChunk);
}

void DroneFilter::Subtract(std::uint64_t firstSample,
                           std::span<const double, kBlockSamples> window) {
    // Each partial Re(A e^(i w n)) by the recurrence m[n] = 2 cos(w) m[n-1] - m[n-2].
    std::array<double, kDronePartials> coefficient{}, previous{}, current{};
    for (int h = 0; h < partials_; ++h) {
        const double omega = omega_[h] + drift_ * (h + 1);
        const double phase = PhaseAt(omega / kTwoPi, firstSample);
        coefficient[h] = 2.0 * std::cos(omega);
        previous[h] = (estimate_[h] * std::polar(1.0, phase - omega)).real();
        current[h] = (estimate_[h] * std::polar(1.0, phase)).real();
    }
    for (std::size_t n = 0; n < kBlockSamples; ++n) {
        double drone = 0.0;
        for (int h = 0; h < kDronePartials; ++h) {
            drone += current[h];
            const double next = coefficient[h] * current[h] - previous[h];
            previous[h] = current[h];
            current[h] = next;
        }
        residual_[n] = window[n] - drone;
    }
    // Judge the chunks the window holds whole.
    const std::uint64_t first = (firstSample + kChunk - 1) / kChunk;
    const std::uint64_t end = (firstSample + kBlockSamples) / kChunk;
    for (std::uint64_t c = first; c < end; ++c) {
        Chunk& chunk = ring_[c % kRing];
        if (chunk.number != c)
            continue;
        const double left =
            Energy(std::span<const double>(residual_).subspan(c * kChunk - firstSample, kChunk));
        if (chunk.energy < kQuietestRms * kQuietestRms * kChunk) {
            chunk.heard = Heard::Nothing;
        } else {
            chunk.heard = Heard::Judged;
            chunk.unexplained = left / chunk.energy;
        }
    }
}

}  // namespace tonvara
