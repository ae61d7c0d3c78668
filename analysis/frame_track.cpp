#include "analysis/frame_track.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tonvara {
namespace {

constexpr int kFrameLength = kShortFrame;
constexpr int kHop = 512;
constexpr int kPitchHarmonics = 6;  // that set the pitch heard
constexpr double kHighestHarmonicHz = 8000.0;
constexpr double kAnchorCents = 80.0;    // a frame's pitch from the block's note
constexpr double kHopReachCents = 25.0;  // from its neighbour's
constexpr double kSearchStepCents = 1.0;
constexpr int kFineSteps = 8;            // either side of the coarse peak
constexpr double kFineStep = 0.5;        // cents
constexpr double kLeastPower = 1e-30;    // keeps the logarithm of an empty bin finite
constexpr double kFaintestFrame = 0.02;  // of the strongest frame's harmonic sum
constexpr double kSoundingFrame = 0.5;   // of the same: the sound is there
constexpr int kFewestSounding = 3;       // frames: a sound in fewer lasts a click's ring
constexpr double kStrayCents = 50.0;     // from the frames' median: another note, or none
constexpr double kLeastShare = 0.5;      // of the largest of the frames: mostly another note
constexpr int kGuardFrames = 2;          // left out after the last that heard another note
constexpr double kSwingCents = 20.0;     // between a note's highest and lowest frame: a vibrato
constexpr double kVibratoSpread = 12.0;  // cents between the highest and lowest swing
constexpr double kGlideResidual = 1.5;   // cents rms: a line this close is a glide
constexpr double kLowestRate = 2.0, kHighestRate = 12.0;  // Hz, of a player's vibrato

double FrameCentreSeconds(int m) {
    // From the block's centre.
    return (m * kHop + kFrameLength / 2 - static_cast<double>(kBlockSamples) / 2) / kSampleRate;
}

double Ratio(double cents) {
    return std::exp2(cents / 1200.0);
}

}  // namespace

FrameTrack::FrameTrack() : frames_(std::make_unique<FrameTransform>()) {}

double FrameTrack::HarmonicSum(std::span<const double, kShortBins> power, double hz) {
    double sum = 0.0;
    for (int h = 1; h <= kPitchHarmonics && h * hz < kHighestHarmonicHz; ++h) {
        // Quadratic interpolation between the padded bins: the Hann lobe spans eight of them.
        const double bin = h * hz * kShortTransform / kSampleRate;
        const int k = static_cast<int>(std::lround(bin));
        if (k < 1 || k + 1 >= kShortBins)
            break;
        const double x = bin - k, left = power[k - 1], here = power[k], right = power[k + 1];
        sum += here + 0.5 * x * (right - left) + 0.5 * x * x * (right - 2.0 * here + left);
    }
    return sum;
}

double FrameTrack::PowerBelowHighestHarmonic(std::span<const double, kShortBins> power) {
    constexpr int kTop = static_cast<int>(kHighestHarmonicHz * kShortTransform / kSampleRate);
    double sum = kLeastPower;
    for (int k = 1; k < kTop; ++k)
        sum += power[k];
    return sum;
}

double FrameTrack::LogPower(std::span<const double, kShortBins> power, int bin) {
    if (logStamp_[bin] != frameStamp_) {
        logStamp_[bin] = frameStamp_;
        logPower_[bin] = std::log(power[bin] + kLeastPower);
    }
    return logPower_[bin];
}

double FrameTrack::LogHarmonicSum(std::span<const double, kShortBins> power, double hz) {
    double sum = 0.0;
    for (int h = 1; h <= kPitchHarmonics && h * hz < kHighestHarmonicHz; ++h) {
        // One parabola per harmonic, through the bins about its peak: one through the bins about
        // whichever bin is nearest would jump where that changes.
        const double bin = h * hz * kShortTransform / kSampleRate;
        int k = static_cast<int>(std::lround(bin));
        if (k < 2 || k + 2 >= kShortBins)
            break;
        if (power[k + 1] > power[k])
            ++k;
        else if (power[k - 1] > power[k])
            --k;
        const double x = bin - k, left = LogPower(power, k - 1), here = LogPower(power, k),
                     right = LogPower(power, k + 1);
        sum +=
            std::exp(here + 0.5 * x * (right - left) + 0.5 * x * x * (right - 2.0 * here + left));
    }
    return sum;
}

double FrameTrack::FramePitch(const double* frame, double anchorHz, double fromCents,
                              double reachCents) {
    const std::span<const double, kShortBins> power = frames_->Power(frame);
    const double lowest = std::max(fromCents - reachCents, -kAnchorCents);
    const double highest = std::min(fromCents + reachCents, kAnchorCents);
    const int steps = static_cast<int>((highest - lowest) / kSearchStepCents);
    double bestSum = 0.0, before = 0.0, after = 0.0;
    int best = -1;
    double previous = 0.0;
    for (int step = 0; step <= steps; ++step) {
        const double sum = HarmonicSum(power, anchorHz * Ratio(lowest + step * kSearchStepCents));
        if (best == step - 1 && best >= 0)
            after = sum;
        if (sum > bestSum) {
            bestSum = sum;
            best = step;
            before = previous;
            after = 0.0;
        }
        previous = sum;
    }
    if (best < 0)
        return std::nan("");
    strength_ = bestSum;
    share_ = bestSum / PowerBelowHighestHarmonic(power);
    double offset = 0.0;
    if (best > 0 && best < steps) {
        const double curvature = before - 2.0 * bestSum + after;
        if (curvature < 0.0)
            offset = 0.5 * (before - after) / curvature;
    }
    const double coarse = lowest + (best + offset) * kSearchStepCents;

    // Power interpolated between the padded bins leans toward their centres, by up to two cents
    // for a lone low partial; its logarithm follows the window's lobe far more closely, so the
    // peak is refined on that, close about the coarse one.
    ++frameStamp_;
    std::array<double, 2 * kFineSteps + 1> fine{};
    int finest = 0;
    for (int i = 0; i <= 2 * kFineSteps; ++i) {
        fine[i] = LogHarmonicSum(power, anchorHz * Ratio(coarse + (i - kFineSteps) * kFineStep));
        if (fine[i] > fine[finest])
            finest = i;
    }
    double fineOffset = 0.0;
    if (finest > 0 && finest < 2 * kFineSteps) {
        const double curvature = fine[finest - 1] - 2.0 * fine[finest] + fine[finest + 1];
        if (curvature < 0.0)
            fineOffset = 0.5 * (fine[finest - 1] - fine[finest + 1]) / curvature;
    }
    const double refined = coarse + (finest - kFineSteps + fineOffset) * kFineStep;
    // A peak at an end of the reach from the neighbour lies beyond it: the pitch moved further
    // in a hop than a note does, to another note. One at the anchor's limit lies beyond that:
    // another note, or the swing of a vibrato wider still.
    beyondReach_ = (refined <= lowest && lowest > -kAnchorCents) ||
                   (refined >= highest && highest < kAnchorCents);
    reachedLimit_ = refined <= -kAnchorCents || refined >= kAnchorCents;
    return std::clamp(refined, lowest, highest);
}

BlockPitch FrameTrack::Follow(std::span<const double, kBlockSamples> samples, double anchorHz) {
    // The middle frame searches the whole reach about the anchor; each other frame near where
    // its neighbour nearer the middle found the pitch, as a vibrato moves it little per hop.
    constexpr int kMiddle = kTrackFrames / 2;
    auto measure = [&](int m, double fromCents, double reachCents) {
        const double cents = FramePitch(samples.data() + m * kHop, anchorHz, fromCents, reachCents);
        heard_[m] = !std::isnan(cents);
        strengths_[m] = heard_[m] ? strength_ : 0.0;
        beyond_[m] = heard_[m] && beyondReach_;
        atLimit_[m] = heard_[m] && reachedLimit_;
        shares_[m] = heard_[m] ? share_ : 0.0;
        cents_[m] = heard_[m] ? cents : fromCents;
        seconds_[m] = FrameCentreSeconds(m);
    };
    measure(kMiddle, 0.0, kAnchorCents);
    for (int m = kMiddle - 1; m >= 0; --m)
        measure(m, cents_[m + 1], kHopReachCents);
    for (int m = kMiddle + 1; m < kTrackFrames; ++m)
        measure(m, cents_[m - 1], kHopReachCents);

    // A frame that barely reaches into the note (at its start or end) has no pitch to speak of.
    const double strongest = *std::max_element(strengths_.begin(), strengths_.end());
    for (int m = 0; m < kTrackFrames; ++m)
        heard_[m] = heard_[m] && strengths_[m] >= kFaintestFrame * strongest;

    BlockPitch pitch;
    // How many frames the sound is heard in: a metronome's click rings in a few.
    int sounding = 0;
    for (int m = 0; m < kTrackFrames; ++m)
        sounding += strengths_[m] >= kSoundingFrame * strongest;
    pitch.lasting = sounding >= kFewestSounding;
    const int kept = KeptInOrder();
    kept_ = kept;
    if (kept == 0)
        return pitch;
    ChooseReadFrames();
    pitch.meanCents = readCount_ > 0 ? TimeWeightedMean(readSeconds_.data(), readCents_.data(),
                                                        readCount_, sharedStart_, sharedEnd_)
                                     : TimeWeightedMean(keptSeconds_.data(), keptCents_.data(),
                                                        kept, false, false);
    MeasureVibrato(kept, pitch);
    return pitch;
}

int FrameTrack::KeptInOrder() {
    std::array<double, kTrackFrames> sorted{};
    int heard = 0;
    for (int m = 0; m < kTrackFrames; ++m) {
        if (heard_[m])
            sorted[heard++] = cents_[m];
    }
    if (heard == 0)
        return 0;
    std::nth_element(sorted.begin(), sorted.begin() + heard / 2, sorted.begin() + heard);
    const double median = sorted[heard / 2];
    int kept = 0;
    for (int m = 0; m < kTrackFrames; ++m) {
        if (!heard_[m] || std::abs(cents_[m] - median) > kStrayCents)
            continue;
        // Reassignment may move a frame's time past its neighbour's, or out of the block.
        const double t = std::clamp(seconds_[m], -kBlockSeconds / 2, kBlockSeconds / 2);
        int at = kept++;
        for (; at > 0 && keptSeconds_[at - 1] > t; --at) {
            keptSeconds_[at] = keptSeconds_[at - 1];
            keptCents_[at] = keptCents_[at - 1];
        }
        keptSeconds_[at] = t;
        keptCents_[at] = cents_[m];
    }
    return kept;
}

void FrameTrack::ChooseReadFrames() {
    // A frame whose peak lies at the anchor's limit measured nothing: the note it heard (a
    // wide vibrato's swing, or another note) lies beyond.
    std::array<double, kTrackFrames> sorted{};
    int measured = 0;
    for (int m = 0; m < kTrackFrames; ++m) {
        if (heard_[m] && !atLimit_[m])
            sorted[measured++] = cents_[m];
    }
    readCount_ = 0;
    sharedStart_ = sharedEnd_ = false;
    if (measured == 0)
        return;
    std::nth_element(sorted.begin(), sorted.begin() + measured / 2, sorted.begin() + measured);
    const double median = sorted[measured / 2];
    // A frame of another note: the pitch left it further than a frame follows, or the note's
    // harmonics hardly take any of its power (the other note's may fall on some of them). Where
    // such frames, or frames straying from the note, hold the block's start, the note is read
    // only from the frames after the last of them that heard another note and the two after
    // that, which still hold some of it; the same at the block's end, for the note after.
    const double largestShare = *std::max_element(shares_.begin(), shares_.end());
    std::array<bool, kTrackFrames> near{}, other{};
    for (int m = 0; m < kTrackFrames; ++m) {
        near[m] = heard_[m] && !atLimit_[m] && std::abs(cents_[m] - median) <= kStrayCents;
        other[m] = heard_[m] && (beyond_[m] || shares_[m] < kLeastShare * largestShare);
    }
    auto lastOther = [&](int first, int step) {
        int last = -1;
        for (int m = first; m >= 0 && m < kTrackFrames && (!near[m] || other[m]); m += step) {
            if (other[m])
                last = m;
        }
        return last;
    };
    const int before = lastOther(0, 1), after = lastOther(kTrackFrames - 1, -1);
    // The note's frames between `from` and `to`: how many, and how far apart.
    auto spread = [&](int from, int to, int& count) {
        double lowest = 1e9, highest = -1e9;
        count = 0;
        for (int m = std::max(from, 0); m < std::min(to, kTrackFrames); ++m) {
            if (near[m]) {
                lowest = std::min(lowest, cents_[m]);
                highest = std::max(highest, cents_[m]);
                ++count;
            }
        }
        return highest - lowest;
    };
    int from = before >= 0 ? before + 1 + kGuardFrames : 0;
    int to = after >= 0 ? after - kGuardFrames : kTrackFrames;
    int count = 0;
    double swing = spread(from, to, count);
    if (count == 0) {
        // Notes on both sides leave none of its frames clear of them: those next to theirs.
        from = before + 1;
        to = after >= 0 ? after : kTrackFrames;
        swing = spread(from, to, count);
    }
    // A note that swings (a vibrato) leans toward the part of its swing the frames caught, the
    // more the fewer they are, by more than the frames overlapping the other note add: it is
    // read from all the frames near it.
    if (count == 0 || swing > kSwingCents) {
        from = 0;
        to = kTrackFrames;
    }
    sharedStart_ = from > 0;
    sharedEnd_ = to < kTrackFrames;
    for (int m = from; m < to; ++m) {
        if (near[m]) {
            readSeconds_[readCount_] = seconds_[m];
            readCents_[readCount_] = cents_[m];
            ++readCount_;
        }
    }
}

double FrameTrack::TimeWeightedMean(const double* seconds, const double* cents, int count,
                                    bool sharedStart, bool sharedEnd) {
    if (count == 1)
        return cents[0];
    // Piecewise linear between the frames; the first and last 23 ms of the block, which no
    // frame is centred in, continue the slope of the frames nearest them, within their range.
    // Where another note holds the block's start or end, the note's part is taken the same
    // way: from its first frame's start to its last frame's end.
    const double half = kBlockSeconds / 2;
    const double edgeSeconds = kFrameLength / 2.0 / kSampleRate;
    const double from = sharedStart ? std::max(-half, seconds[0] - edgeSeconds) : -half;
    const double to = sharedEnd ? std::min(half, seconds[count - 1] + edgeSeconds) : half;
    const auto range = std::minmax_element(cents, cents + count);
    const double lowest = *range.first, highest = *range.second;
    auto edge = [&](int near, int far, double t) {
        const double dt = seconds[far] - seconds[near];
        const double slope = dt > 0.0 ? (cents[far] - cents[near]) / dt : 0.0;
        return std::clamp(cents[near] + slope * (t - seconds[near]), lowest, highest);
    };
    const int reach = std::min(2, count - 1);
    double area = 0.5 * (Ratio(edge(0, reach, from)) + Ratio(cents[0])) * (seconds[0] - from);
    for (int i = 0; i + 1 < count; ++i)
        area += 0.5 * (Ratio(cents[i]) + Ratio(cents[i + 1])) * (seconds[i + 1] - seconds[i]);
    area += 0.5 * (Ratio(cents[count - 1]) + Ratio(edge(count - 1, count - 1 - reach, to))) *
            (to - seconds[count - 1]);
    return 1200.0 * std::log2(area / (to - from));
}

void FrameTrack::MeasureVibrato(int kept, BlockPitch& pitch) const {
    if (kept < 5)
        return;
    // A glide alone leaves almost nothing about the line through the frames. The swing of a
    // vibrato is taken about the frames' mean, though: less than a cycle of it would lean the
    // line.
    double st = 0.0, sc = 0.0, stt = 0.0, stc = 0.0;
    for (int i = 0; i < kept; ++i) {
        st += keptSeconds_[i];
        sc += keptCents_[i];
        stt += keptSeconds_[i] * keptSeconds_[i];
        stc += keptSeconds_[i] * keptCents_[i];
    }
    const double n = kept;
    const double det = n * stt - st * st;
    const double slope = det > 0.0 ? (n * stc - st * sc) / det : 0.0;
    const double intercept = (sc - slope * st) / n;
    double squares = 0.0;
    for (int i = 0; i < kept; ++i) {
        const double e = keptCents_[i] - intercept - slope * keptSeconds_[i];
        squares += e * e;
    }
    if (std::sqrt(squares / n) < kGlideResidual)
        return;
    std::array<double, kTrackFrames> swing{};
    for (int i = 0; i < kept; ++i)
        swing[i] = keptCents_[i] - sc / n;
    const auto [lowest, highest] = std::minmax_element(swing.begin(), swing.begin() + kept);
    const double spread = *highest - *lowest;
    if (spread <= kVibratoSpread)
        return;
    pitch.vibrato = true;
    pitch.widthCents = spread / 2.0;
    pitch.highestCents = *std::max_element(keptCents_.begin(), keptCents_.begin() + kept);
    pitch.lowestCents = *std::min_element(keptCents_.begin(), keptCents_.begin() + kept);

    // Turning points of the swing lie half a cycle apart, whatever the vibrato's shape, and so
    // do its crossings of its centre (taken as the frames' mean, which a block holding less than
    // a cycle misplaces); a turning point must stand out of the frames' jitter.
    std::array<double, kTrackFrames> crossings{};
    int crossingCount = 0;
    for (int i = 0; i + 1 < kept; ++i) {
        const double a = swing[i], b = swing[i + 1];
        if ((a < 0.0) != (b < 0.0) && a != b)
            crossings[crossingCount++] =
                keptSeconds_[i] + (keptSeconds_[i + 1] - keptSeconds_[i]) * a / (a - b);
    }
    const double standing = spread / 4.0;
    for (int i = 1; i + 1 < kept; ++i) {
        const double a = swing[i - 1], b = swing[i], c = swing[i + 1];
        const bool top = b > a && b >= c && b - *lowest > 3.0 * standing;
        const bool bottom = b < a && b <= c && *highest - b > 3.0 * standing;
        if (!top && !bottom)
            continue;
        const double curvature = a - 2.0 * b + c;
        const double offset =
            curvature != 0.0 ? std::clamp(0.5 * (a - c) / curvature, -0.5, 0.5) : 0.0;
        const double dt = offset >= 0.0 ? keptSeconds_[i + 1] - keptSeconds_[i]
                                        : keptSeconds_[i] - keptSeconds_[i - 1];
        pitch.turns[pitch.turnCount++] = {keptSeconds_[i] + offset * dt, top};
    }
    const auto& turns = pitch.turns;
    const int turnCount = pitch.turnCount;
    double rate = 0.0;
    if (turnCount >= 2)
        rate = (turnCount - 1) / (2.0 * (turns[turnCount - 1].seconds - turns[0].seconds));
    else if (crossingCount >= 2)
        rate = (crossingCount - 1) / (2.0 * (crossings[crossingCount - 1] - crossings[0]));
    else if (turnCount == 1 && crossingCount == 1)
        rate = 1.0 / (4.0 * std::abs(turns[0].seconds - crossings[0]));
    if (rate >= kLowestRate && rate <= kHighestRate)
        pitch.rateHz = rate;
}

}  // namespace tonvara
