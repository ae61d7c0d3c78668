#include "analysis/padded_transform.h"

#include <cmath>
#include <thread>

namespace tonvara {
namespace {

constexpr int kPoints = static_cast<int>(kBlockSamples);  // length of each sub-transform
constexpr int kLog2Points = 13;
constexpr int kQuarter = static_cast<int>(kSpectrumBins) / 4;  // bins per residue class

}  // namespace

PaddedTransform::PaddedTransform()
    : bitReversed_(kPoints),
      twiddleRe_(kPoints),
      twiddleIm_(kPoints),
      shiftRe_(2 * kPoints),
      shiftIm_(2 * kPoints),
      re_(kPoints),
      im_(kPoints) {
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
    for (int n = 0; n < 2 * kPoints; ++n) {
        shiftRe_[n] = std::cos(twoPi * n / static_cast<double>(kTransformSize));
        shiftIm_[n] = -std::sin(twoPi * n / static_cast<double>(kTransformSize));
    }
}

void PaddedTransform::LoadShifted(std::span<const double, kBlockSamples> input, int r) {
    if (r == 0) {
        for (int n = 0; n < kPoints; ++n) {
            re_[bitReversed_[n]] = input[n];
            im_[bitReversed_[n]] = 0.0;
        }
        return;
    }
    // r * n reaches 2 * 8191, inside the 16384-entry table.
    for (int n = 0; n < kPoints; ++n) {
        const int s = r * n;
        re_[bitReversed_[n]] = input[n] * shiftRe_[s];
        im_[bitReversed_[n]] = input[n] * shiftIm_[s];
    }
}

void PaddedTransform::RunButterflies() {
    double* re = re_.data();
    double* im = im_.data();
    // Give a single-core machine's UI thread a chance at every third of the 13 stages: 15
    // yields a pass over the three sub-transforms, as many as the textbook transform has stages.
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
                const double wr = wRe[j], wi = wIm[j];
                const double tr = yr[j] * wr - yi[j] * wi;
                const double ti = yr[j] * wi + yi[j] * wr;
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
    // r = 0 and r = 2: bins 4m and 4m + 2 for m < 4096.
    for (int r : {0, 2}) {
        LoadShifted(input, r);
        RunButterflies();
        for (int m = 0; m < kQuarter; ++m) {
            re[4 * m + r] = re_[m];
            im[4 * m + r] = im_[m];
        }
    }
    // r = 1 gives bins 4m + 1 from its lower half and, mirrored and conjugated, bins 4m + 3
    // from its upper half: X[4m + 3] = conj(X[32768 - 4m - 3]) = conj(Y1[8191 - m]).
    LoadShifted(input, 1);
    RunButterflies();
    for (int m = 0; m < kQuarter; ++m) {
        re[4 * m + 1] = re_[m];
        im[4 * m + 1] = im_[m];
        re[4 * m + 3] = re_[kPoints - 1 - m];
        im[4 * m + 3] = -im_[kPoints - 1 - m];
    }
}

}  // namespace tonvara
