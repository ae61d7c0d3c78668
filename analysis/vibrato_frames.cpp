#include "analysis/vibrato_frames.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

namespace tonvara {
namespace {

constexpr int kFrameLength = 2048;
constexpr int kHop = 512;
constexpr int kCarrierSteps = 32;         // the carrier's fine rotation; the frame is 64 of them
constexpr int kStartLooks = 3;            // either side of the block's partial
constexpr double kStartStepCents = 20.0;  // between the middle frame's first looks
constexpr double kVibratoSpread = 12.0;   // cents between the highest and lowest frame
constexpr double kGlideResidual = 1.5;    // cents rms: a line this close is a glide
constexpr double kLowestRate = 3.0, kRateStep = 0.05;  // Hz
constexpr int kRateSteps = 140;                        // up to 10 Hz

using Matrix3 = std::array<std::array<double, 3>, 3>;

double Determinant(const Matrix3& a) {
    return a[0][0] * (a[1][1] * a[2][2] - a[1][2] * a[2][1]) -
           a[0][1] * (a[1][0] * a[2][2] - a[1][2] * a[2][0]) +
           a[0][2] * (a[1][0] * a[2][1] - a[1][1] * a[2][0]);
}

// a x = b by Cramer's rule; nothing when a is singular.
std::optional<std::array<double, 3>> Solve(const Matrix3& a, const std::array<double, 3>& b) {
    const double d = Determinant(a);
    if (std::abs(d) < 1e-12)
        return std::nullopt;
    std::array<double, 3> x{};
    for (int k = 0; k < 3; ++k) {
        Matrix3 replaced = a;
        for (int i = 0; i < 3; ++i)
            replaced[i][k] = b[i];
        x[k] = Determinant(replaced) / d;
    }
    return x;
}

double FrameCentreSeconds(int m) {
    // From the block's centre, which keeps the fit well conditioned.
    return (m * kHop + kFrameLength / 2 - static_cast<double>(kBlockSamples) / 2) / kSampleRate;
}

}  // namespace

VibratoFrames::VibratoFrames() : window_(kFrameLength), slope_(kFrameLength), ramp_(kFrameLength) {
    const double twoPi = 2.0 * std::numbers::pi;
    for (int n = 0; n < kFrameLength; ++n) {
        window_[n] = 0.5 - 0.5 * std::cos(twoPi * n / kFrameLength);
        slope_[n] = std::numbers::pi / kFrameLength * std::sin(twoPi * n / kFrameLength);
        ramp_[n] = (n - kFrameLength / 2) * window_[n];
    }
}

VibratoFrames::Reassigned VibratoFrames::Reassign(const double* frame, double omega) const {
    // Sums under the three windows of the frame moved down by omega. The carrier
    // e^(-i omega (32 a + b)) = e^(-i omega 32 a) e^(-i omega b) comes from two short rotations,
    // exact enough over one frame, so the products need not wait for each other.
    std::array<double, kCarrierSteps> fineRe{}, fineIm{};
    const double stepRe = std::cos(omega), stepIm = -std::sin(omega);
    fineRe[0] = 1.0;
    for (int b = 1; b < kCarrierSteps; ++b) {
        fineRe[b] = fineRe[b - 1] * stepRe - fineIm[b - 1] * stepIm;
        fineIm[b] = fineRe[b - 1] * stepIm + fineIm[b - 1] * stepRe;
    }
    const double jumpRe = std::cos(omega * kCarrierSteps);
    const double jumpIm = -std::sin(omega * kCarrierSteps);
    double re = 1.0, im = 0.0;
    double aRe = 0.0, aIm = 0.0, bRe = 0.0, bIm = 0.0, cRe = 0.0, cIm = 0.0;
    for (int a = 0; a < kFrameLength; a += kCarrierSteps) {
        const double* x = frame + a;
        const double* window = window_.data() + a;
        const double* slope = slope_.data() + a;
        const double* ramp = ramp_.data() + a;
#pragma omp simd reduction(+ : aRe, aIm, bRe, bIm, cRe, cIm)
        for (int b = 0; b < kCarrierSteps; ++b) {
            const double yRe = x[b] * (re * fineRe[b] - im * fineIm[b]);
            const double yIm = x[b] * (re * fineIm[b] + im * fineRe[b]);
            aRe += window[b] * yRe;
            aIm += window[b] * yIm;
            bRe += slope[b] * yRe;
            bIm += slope[b] * yIm;
            cRe += ramp[b] * yRe;
            cIm += ramp[b] * yIm;
        }
        const double nextRe = re * jumpRe - im * jumpIm;
        im = re * jumpIm + im * jumpRe;
        re = nextRe;
    }
    const double power = aRe * aRe + aIm * aIm;
    if (power <= 0.0)
        return {omega, 0.0, 0.0};
    // omega - Im(B / A), and Re(C / A) samples from the frame's centre.
    return {omega - (bIm * aRe - bRe * aIm) / power, (cRe * aRe + cIm * aIm) / power, power};
}

VibratoFit VibratoFrames::Follow(std::span<const double, kBlockSamples> samples, double partialHz) {
    // Away from the partial a frame's frequency is measured at another time than where it
    // sounded, and far from it the frame loses the partial; so each frame looks twice, first
    // where its neighbour nearer the block's middle found the partial (a vibrato moves it
    // little from one hop to the next), then where that first look found it.
    constexpr int kMiddle = kVibratoFrames / 2;
    std::array<double, kVibratoFrames> omegas{};
    auto measure = [&](int m, double start) {
        const double* frame = samples.data() + m * kHop;
        Reassigned found = Reassign(frame, start);
        if (found.power > 0.0)
            found = Reassign(frame, found.omega);
        omegas[m] = found.power > 0.0 ? found.omega : start;
        seconds_[m] = FrameCentreSeconds(m) + found.samplesMoved / kSampleRate;
    };
    // The whole block's partial may be a sideband of a wide vibrato, tens of hertz from where
    // the middle frame hears it: the middle frame starts from the strongest of a few looks.
    const double omegaP = 2.0 * std::numbers::pi * partialHz / kSampleRate;
    double start = omegaP, strongest = -1.0;
    for (int k = -kStartLooks; k <= kStartLooks; ++k) {
        const double omega = omegaP * std::exp2(k * kStartStepCents / 1200.0);
        const Reassigned look = Reassign(samples.data() + kMiddle * kHop, omega);
        if (look.power > strongest) {
            strongest = look.power;
            start = omega;
        }
    }
    measure(kMiddle, start);
    for (int m = kMiddle - 1; m >= 0; --m)
        measure(m, omegas[m + 1]);
    for (int m = kMiddle + 1; m < kVibratoFrames; ++m)
        measure(m, omegas[m - 1]);
    for (int m = 0; m < kVibratoFrames; ++m) {
        const double hz = omegas[m] * kSampleRate / (2.0 * std::numbers::pi);
        cents_[m] = 1200.0 * std::log2(hz / partialHz);
    }
    return Fit();
}

VibratoFit VibratoFrames::Fit() const {
    const auto [lowest, highest] = std::ranges::minmax(cents_);
    if (highest - lowest <= kVibratoSpread)
        return {};

    // A straight line through the frames: a glide when it leaves almost nothing.
    double st = 0.0, sc = 0.0, stt = 0.0, stc = 0.0;
    for (int m = 0; m < kVibratoFrames; ++m) {
        const double t = seconds_[m];
        st += t;
        sc += cents_[m];
        stt += t * t;
        stc += t * cents_[m];
    }
    const double n = kVibratoFrames;
    const double slope = (n * stc - st * sc) / (n * stt - st * st);
    const double intercept = (sc - slope * st) / n;
    double lineResidual = 0.0;
    for (int m = 0; m < kVibratoFrames; ++m) {
        const double e = cents_[m] - intercept - slope * seconds_[m];
        lineResidual += e * e;
    }
    if (std::sqrt(lineResidual / n) < kGlideResidual)
        return {};

    // c(t) = centre + a cos(2 pi r t) + b sin(2 pi r t), least squares for each trial rate r;
    // the frames' cos and sin advance from one rate to the next by a rotation.
    std::array<double, kVibratoFrames> cosine{}, sine{}, stepCos{}, stepSin{};
    double squares = 0.0;
    for (int m = 0; m < kVibratoFrames; ++m) {
        const double start = 2.0 * std::numbers::pi * kLowestRate * seconds_[m];
        const double step = 2.0 * std::numbers::pi * kRateStep * seconds_[m];
        cosine[m] = std::cos(start);
        sine[m] = std::sin(start);
        stepCos[m] = std::cos(step);
        stepSin[m] = std::sin(step);
        squares += cents_[m] * cents_[m];
    }
    VibratoFit best;
    double bestResidual = lineResidual;
    for (int r = 0; r <= kRateSteps; ++r) {
        Matrix3 normal{};
        std::array<double, 3> right{};
        for (int m = 0; m < kVibratoFrames; ++m) {
            const std::array<double, 3> basis = {1.0, cosine[m], sine[m]};
            for (int i = 0; i < 3; ++i) {
                right[i] += basis[i] * cents_[m];
                for (int j = 0; j < 3; ++j)
                    normal[i][j] += basis[i] * basis[j];
            }
            const double nextCos = cosine[m] * stepCos[m] - sine[m] * stepSin[m];
            sine[m] = sine[m] * stepCos[m] + cosine[m] * stepSin[m];
            cosine[m] = nextCos;
        }
        const auto x = Solve(normal, right);
        if (!x)
            continue;
        // At the least-squares solution the residual is |c|^2 - x . right.
        const double residual =
            squares - ((*x)[0] * right[0] + (*x)[1] * right[1] + (*x)[2] * right[2]);
        if (residual < bestResidual) {
            bestResidual = residual;
            best = {true, (*x)[0], kLowestRate + r * kRateStep, std::hypot((*x)[1], (*x)[2])};
        }
    }
    return best;
}

}  // namespace tonvara
