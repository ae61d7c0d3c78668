#include "analysis/padded_transform.h"

#include <cmath>
#include <thread>

namespace tonvara {
namespace {

constexpr int kPoints = static_cast<int>(kBlockSamples) / 2;  // length of each sub-transform
constexpr int kLog2Points = 12;
constexpr int kPacked = static_cast<int>(kSpectrumBins);  // length of the packed transform Z
constexpr int kRoots = static_cast<int>(kTransformSize);

}  // namespace

PaddedTransform::PaddedTransform()
    : bitReversed_(kPoints),
      twiddleRe_(kPoints),
      twiddleIm_(kPoints),
      rootRe_(kRoots),
      rootIm_(kRoots),
      workRe_(kPoints),
      workIm_(kPoints),
      packedRe_(kPacked),
      packedIm_(kPacked) {
    const double twoPi = 8.0 * std::atan(1.0);
    for (int n = 0; n < kPoints; ++n) {
        int r = 0;
        for (int b = 0; b < kLog2Points; ++b)
            r |= ((n >> b) & 1) << (kLog2Points - 1 - b);
        bitReversed_[n] = r;
    }
    // Stage by stage, so each stage reads its twiddles contiguously: the stage joining halves
    // of length h finds e^(-2 pi i j / 2h), j < h, at h + j.
    for (int half = 1; half < kPoints; half *= 2) {
        for (int j = 0; j < half; ++j) {
            twiddleRe_[half + j] = std::cos(twoPi * j / (2 * half));
            twiddleIm_[half + j] = -std::sin(twoPi * j / (2 * half));
        }
    }
    for (int s = 0; s < kRoots; ++s) {
        rootRe_[s] = std::cos(twoPi * s / kRoots);
        rootIm_[s] = -std::sin(twoPi * s / kRoots);
    }
}

void PaddedTransform::LoadShifted(std::span<const double, kBlockSamples> input, int r) {
    for (int n = 0; n < kPoints; ++n) {
        const double a = input[2 * n], b = input[2 * n + 1];
        // e^(-2 pi i r n / 16384) is root 2 r n of 32768; r n stays below 12288.
        const double c = rootRe_[2 * r * n], s = rootIm_[2 * r * n];
        workRe_[bitReversed_[n]] = a * c - b * s;
        workIm_[bitReversed_[n]] = a * s + b * c;
    }
}

void PaddedTransform::RunButterflies() {
    double* re = workRe_.data();
    double* im = workIm_.data();
    // Give a single-core machine's UI thread a chance: at the start and every third of the 12
    // stages, 4 times per sub-transform, 16 times a pass (the textbook transform has 15 stages).
    std::this_thread::yield();
    // Length-2 stage has the trivial twiddle 1.
    for (int k = 0; k < kPoints; k += 2) {
        const double ar = re[k], ai = im[k], br = re[k + 1], bi = im[k + 1];
        re[k] = ar + br;
        im[k] = ai + bi;
        re[k + 1] = ar - br;
        im[k + 1] = ai - bi;
    }
    for (int half = 2, stage = 1; half < kPoints; half *= 2, ++stage) {
        if (stage % 3 == 0)
            std::this_thread::yield();
        const double* wRe = twiddleRe_.data() + half;
        const double* wIm = twiddleIm_.data() + half;
        for (int start = 0; start < kPoints; start += 2 * half) {
            double* xr = re + start;
            double* xi = im + start;
            double* yr = xr + half;
            double* yi = xi + half;
            for (int j = 0; j < half; ++j) {
                const double tr = yr[j] * wRe[j] - yi[j] * wIm[j];
                const double ti = yr[j] * wIm[j] + yi[j] * wRe[j];
                yr[j] = xr[j] - tr;
                yi[j] = xi[j] - ti;
                xr[j] += tr;
                xi[j] += ti;
            }
        }
    }
}

void PaddedTransform::Forward(std::span<const double, kBlockSamples> input,
                              std::span<double, kSpectrumBins> re,
                              std::span<double, kSpectrumBins> im) {
    for (int r = 0; r < 4; ++r) {
        LoadShifted(input, r);
        RunButterflies();
        for (int m = 0; m < kPoints; ++m) {
            packedRe_[4 * m + r] = workRe_[m];
            packedIm_[4 * m + r] = workIm_[m];
        }
    }
    // Unpack the even and odd samples' transforms and join them.
    for (int k = 0; k < kPacked; ++k) {
        const int mirror = (kPacked - k) & (kPacked - 1);  // -k modulo 16384
        const double zr = packedRe_[k], zi = packedIm_[k];
        const double mr = packedRe_[mirror], mi = -packedIm_[mirror];  // conj Z[-k]
        const double er = 0.5 * (zr + mr), ei = 0.5 * (zi + mi);
        // (Z - conj Z[-k]) / 2i
        const double orr = 0.5 * (zi - mi), oi = -0.5 * (zr - mr);
        const double wr = rootRe_[k], wi = rootIm_[k];
        re[k] = er + orr * wr - oi * wi;
        im[k] = ei + orr * wi + oi * wr;
    }
}

}  // namespace tonvara
