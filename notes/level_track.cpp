#include "notes/level_track.h"

#include <algorithm>
#include <cmath>

#include "format/audio_format.h"
#include "notes/note_rules.h"

namespace tonvara {
namespace {

constexpr double kPartSeconds = static_cast<double>(kLevelPartSamples) / kSampleRate;
constexpr int kReferenceParts = 22;       // 0.26 s: the note's level before a dip
constexpr int kFallStartDb = 3;           // below the note's level: the fall has begun
constexpr double kRiseStartDb = 3.0;      // above the rise's foot: the rise has begun
constexpr double kFootWobbleDb = 0.5;     // a rise's foot is no higher than this above its dip
constexpr int kLongestDipParts = 86;      // 1 s: a longer dip is the sound fading
constexpr int kBrightBaselineParts = 16;  // 0.19 s of high-frequency content before a jump
constexpr double kLevelHoldsDb = 6.0;     // the level's fall a jump may come with
constexpr int kQuietParts = 9;            // 0.1 s after an onset, no other is looked for
constexpr double kRiseOfBackgroundDb = 20.0;
constexpr int kBackgroundParts = 17;  // 0.2 s before a rise: what the sound rose from

}  // namespace

bool HasLevels(const PitchReading& reading) {
    for (std::size_t part = 0; part < kLevelParts; ++part) {
        if (reading.levelDb[part] != 0.0f || reading.brightDb[part] != 0.0f)
            return true;
    }
    return false;
}

double LevelTrack::Seconds(std::int64_t index) {
    return static_cast<double>(index) * kPartSeconds;
}

std::int64_t LevelTrack::IndexAt(double seconds) {
    return static_cast<std::int64_t>(std::floor(seconds / kPartSeconds));
}

const LevelTrack::Part* LevelTrack::At(std::int64_t index) const {
    if (index < first_ || index >= next_)
        return nullptr;
    return &parts_[static_cast<std::size_t>(index % kKept)];
}

void LevelTrack::Forget() {
    first_ = next_;
    inDip_ = false;
    found_.clear();
}

void LevelTrack::Add(double windowStartSeconds, const PitchReading& reading) {
    if (!HasLevels(reading))
        return;
    const auto firstPart =
        static_cast<std::int64_t>(std::lround(windowStartSeconds / kPartSeconds));
    if (firstPart > next_) {
        // Parts no window told: the dip and its reference start afresh.
        first_ = next_ = firstPart;
        inDip_ = false;
    }
    for (std::size_t p = 0; p < kLevelParts; ++p) {
        const std::int64_t index = firstPart + static_cast<std::int64_t>(p);
        if (index < next_)
            continue;
        Part& part = parts_[static_cast<std::size_t>(index % kKept)];
        part = {index, reading.levelDb[p], reading.brightDb[p]};
        next_ = index + 1;
        first_ = std::max(first_, next_ - kKept);
        Step(part);
    }
}

void LevelTrack::Step(const Part& part) {
    const std::int64_t i = part.index;
    // The note's level: the loudest of the parts before, or before the dip.
    auto loudestBefore = [&](std::int64_t end) {
        float loudest = kSilentLevelDb;
        for (std::int64_t k = std::max(first_, end - kReferenceParts); k < end; ++k)
            loudest = std::max(loudest, At(k)->levelDb);
        return loudest;
    };
    if (i < quietUntil_)
        return;
    if (!inDip_) {
        const float reference = loudestBefore(i);
        if (part.levelDb < reference - kDipDb) {
            inDip_ = true;
            dipLowest_ = i;
            dipFrom_ = i;
            dipReference_ = reference;
            while (dipFrom_ > first_ && At(dipFrom_ - 1)->levelDb < reference - kFallStartDb)
                --dipFrom_;
            return;
        }
        // A jump of the high-frequency content over the sound's own while its level holds.
        const int baseline = std::min<std::int64_t>(kBrightBaselineParts, i - first_);
        const int jumpParts = static_cast<int>(std::ceil(kBrightJumpSeconds / kPartSeconds - 1e-9));
        if (baseline < kBrightBaselineParts || part.levelDb < reference - kLevelHoldsDb ||
            reference <= kSilentLevelDb + 1.0f)
            return;
        std::array<float, kBrightBaselineParts> before{};
        for (int k = 0; k < baseline; ++k) {
            const Part* p = At(i - jumpParts - baseline + k);
            if (p == nullptr)
                return;
            before[static_cast<std::size_t>(k)] = p->brightDb - p->levelDb;
        }
        std::nth_element(before.begin(), before.begin() + baseline / 2, before.begin() + baseline);
        const float usual = before[static_cast<std::size_t>(baseline / 2)];
        if (part.brightDb - part.levelDb < usual + kBrightJumpDb)
            return;
        // The jump began where the content first left its usual level.
        std::int64_t from = i;
        while (from > i - jumpParts && At(from - 1) != nullptr &&
               At(from - 1)->brightDb - At(from - 1)->levelDb > usual + kBrightJumpDb / 2)
            --from;
        found_.push_back({Seconds(from), Seconds(from)});
        quietUntil_ = i + kQuietParts;
        return;
    }
    if (part.levelDb < At(dipLowest_)->levelDb)
        dipLowest_ = i;
    const float lowest = At(dipLowest_)->levelDb;
    // A rise back toward the note's level, not a wobble of what sounds in the dip.
    if (part.levelDb >= lowest + kDipRiseDb && part.levelDb >= dipReference_ - kDipRecoveryDb) {
        // The rise's foot: back from here while the level keeps falling, past any wobble in the
        // dip (a release's tail, the bow's noise) to where the new sound began.
        std::int64_t foot = i;
        while (foot - 1 > dipLowest_ && At(foot - 1)->levelDb <= At(foot)->levelDb + kFootWobbleDb)
            --foot;
        std::int64_t onset = foot + 1;
        while (onset < i && At(onset)->levelDb <= At(foot)->levelDb + kRiseStartDb)
            ++onset;
        found_.push_back({Seconds(dipFrom_), Seconds(onset)});
        inDip_ = false;
        quietUntil_ = onset + kQuietParts;
        return;
    }
    if (i - dipFrom_ > kLongestDipParts)
        inDip_ = false;
}

std::optional<Rearticulation> LevelTrack::TakeBefore(double seconds) {
    if (found_.empty() || found_.front().onsetSeconds > seconds)
        return std::nullopt;
    const Rearticulation first = found_.front();
    found_.erase(found_.begin());
    return first;
}

std::optional<double> LevelTrack::RiseBetween(double earliest, double latest) const {
    const std::int64_t from = std::max(first_, IndexAt(earliest));
    const std::int64_t to = std::min(next_ - 1, IndexAt(latest));
    if (to <= from)
        return std::nullopt;
    std::int64_t peak = from;
    for (std::int64_t k = from; k <= to; ++k) {
        if (At(k)->levelDb > At(peak)->levelDb)
            peak = k;
    }
    // What the sound rose from: the quietest part before it in reach.
    float background = At(peak)->levelDb;
    for (std::int64_t k = std::max(first_, from - kBackgroundParts); k < peak; ++k)
        background = std::min(background, At(k)->levelDb);
    const float height = At(peak)->levelDb - background;
    if (height < kDipDb)
        return std::nullopt;
    const double threshold =
        At(peak)->levelDb - std::min(kRiseOfBackgroundDb, static_cast<double>(height) / 2.0);
    std::int64_t onset = peak;
    while (onset > first_ && At(onset - 1)->levelDb >= threshold)
        --onset;
    return Seconds(onset);
}

std::optional<double> LevelTrack::FallBetween(double from, double latest) const {
    const std::int64_t start = std::max(first_, IndexAt(from));
    const std::int64_t to = std::min(next_ - 1, IndexAt(latest));
    if (to <= start || At(start) == nullptr)
        return std::nullopt;
    float loudest = kSilentLevelDb;
    for (std::int64_t k = std::max(first_, start - kReferenceParts); k <= start; ++k)
        loudest = std::max(loudest, At(k)->levelDb);
    float quietest = loudest;
    for (std::int64_t k = start; k <= to; ++k)
        quietest = std::min(quietest, At(k)->levelDb);
    const float depth = loudest - quietest;
    if (depth < kDipDb)
        return std::nullopt;
    const double threshold = loudest - std::min(kRiseOfBackgroundDb, depth / 2.0);
    std::int64_t end = start;
    while (end < to && At(end + 1)->levelDb >= threshold)
        ++end;
    return Seconds(end + 1);
}

}  // namespace tonvara

namespace tonvara {

std::optional<double> LevelTrack::ChangeBetween(double from, double to) const {
    constexpr int kSide = 3;  // parts averaged either side of a step
    const std::int64_t first = std::max(first_ + kSide, IndexAt(from));
    const std::int64_t last = std::min(next_ - kSide, IndexAt(to));
    std::optional<std::int64_t> best;
    double largest = kLeastChangeDb;
    for (std::int64_t i = first; i <= last; ++i) {
        double levelBefore = 0.0, levelAfter = 0.0, balanceBefore = 0.0, balanceAfter = 0.0;
        for (int k = 0; k < kSide; ++k) {
            const Part& before = *At(i - 1 - k);
            const Part& after = *At(i + k);
            levelBefore += before.levelDb;
            levelAfter += after.levelDb;
            balanceBefore += before.brightDb - before.levelDb;
            balanceAfter += after.brightDb - after.levelDb;
        }
        const double step =
            (std::abs(levelAfter - levelBefore) + std::abs(balanceAfter - balanceBefore)) / kSide;
        if (step > largest) {
            largest = step;
            best = i;
        }
    }
    if (!best)
        return std::nullopt;
    return Seconds(*best);
}

}  // namespace tonvara
