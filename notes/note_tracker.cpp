#include "notes/note_tracker.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "analysis/analysis_sizes.h"
#include "notes/contour_vibrato.h"
#include "notes/note_place.h"
#include "notes/note_rules.h"

namespace tonvara {
namespace {

constexpr double kHalfWindow = kBlockSeconds / 2.0;
// A pitch that has held this long, no faster on the move than kSettledCentsPerSecond, has
// settled: a note has started.
constexpr double kSettleSeconds = 0.09;
constexpr int kSettleReadings = 3;
constexpr double kSettledCentsPerSecond = 150.0;
// A vibrato's note settled back at its own pitch after a swing this short goes on; the means of
// windows holding part of a cycle lie up to this share of its width off its centre.
constexpr double kRejoinSeconds = 0.25;
constexpr double kRejoinLean = 0.45;
// A move of the readings no longer than a window's, give or take, is a finger change: the
// window spreads even a sudden change over its length.
constexpr double kStepRampSeconds = 1.1 * kBlockSeconds;
// A slide in the contour: at least this long, with frames over most of it. A frame (46 ms)
// spreads even a finger change over some 60 ms from one note's band to the other's.
constexpr double kShortestSlideSeconds = 0.09;
constexpr double kStepCrossingSeconds = 0.06;
// Under this share of the move left between the notes' bands, the contour cannot tell a slide.
constexpr double kNarrowGapShare = 0.4;
constexpr double kFrameSeconds = 2048.0 / kSampleRate;
// Two pitches a whole number of times apart (within this share of the ratio).
constexpr double kHarmonicRatioSlack = 0.03;
// A leap this wide shares partials nearly as much (a fourth's 4:3, a sixth's 5:3 and 8:5).
constexpr double kLeapCents = 500.0;
constexpr double kSlideCoverage = 0.75;
constexpr double kLostSlideSeconds = 0.1;
// A point this near a note's pitch (beyond its vibrato) is at it, as the contour's frames see a
// held note.
constexpr double kNearPitchCents = 20.0;
// How far about the readings' crossing a move is looked for in the contour, how far from it a
// note's swing is measured, and how long the contour must keep to either side of a crossing.
constexpr double kMoveReachSeconds = 0.45;
constexpr double kSwingClearSeconds = 0.15;
constexpr double kSideSeconds = 0.1;
// Readings that stray further than this beyond both notes about them are a note of their own;
// further than kWildCents, a window gone astray between two notes (its partials read as some
// other note's harmonics), as if it had heard nothing.
constexpr double kExcursionCents = 50.0;
constexpr double kWildCents = 500.0;
// Less movement than this is no slide and no glide.
constexpr double kLeastSlideCents = 50.0;
// A re-articulation needs the note before to have sounded this long.
constexpr double kLeastBeforeRearticulation = 0.05;

double Slope(std::span<const double> seconds, std::span<const double> cents) {
    const double n = static_cast<double>(seconds.size());
    double st = 0.0, sc = 0.0, stt = 0.0, stc = 0.0;
    for (std::size_t i = 0; i < seconds.size(); ++i) {
        const double t = seconds[i] - seconds[0];
        st += t;
        sc += cents[i];
        stt += t * t;
        stc += t * cents[i];
    }
    const double spread = n * stt - st * st;
    return spread > 0.0 ? (n * stc - st * sc) / spread : 0.0;
}

// How far a window's mean may lie from a vibrato's centre: the window holds some part of a
// cycle, and its mean leans toward that part, the more so the slower the vibrato.
double WindowSwingCents(double rateHz, double widthCents) {
    if (!(rateHz > 0.0))
        return 0.0;
    const double x = std::numbers::pi * rateHz * kBlockSeconds;
    return widthCents * std::abs(std::sin(x) / x);
}

// The cents with a vibrato of `rateHz` taken out: each the mean of those within half a cycle.
std::vector<double> WithoutVibrato(std::span<const double> seconds, std::span<const double> cents,
                                   double rateHz) {
    std::vector<double> smooth(cents.size());
    const double half = 0.5 / rateHz;
    std::size_t from = 0, to = 0;
    double sum = 0.0;
    for (std::size_t i = 0; i < cents.size(); ++i) {
        while (to < cents.size() && seconds[to] <= seconds[i] + half)
            sum += cents[to++];
        while (seconds[from] < seconds[i] - half)
            sum -= cents[from++];
        smooth[i] = sum / static_cast<double>(to - from);
    }
    return smooth;
}

double Median(std::vector<double> values) {
    if (values.empty())
        return 0.0;
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}

}  // namespace

std::string_view NoteKindName(NoteKind kind) {
    switch (kind) {
        case NoteKind::Note:
            return "note";
        case NoteKind::Glide:
            return "glide";
        case NoteKind::Short:
            break;
    }
    return "short";
}

NoteTracker::NoteTracker(const NoteSetup& setup)
    : setup_(setup), table_(setup.reference.FreqOfA4()), contour_(setup.keepContour) {}

double NoteTracker::Region::Tolerance(double readingSwing) const {
    return kSteadyToleranceCents + std::max(readingSwing, count > 0 ? swingSum / count : 0.0);
}

void NoteTracker::SetListeners(StartedListener started, EndedListener ended) {
    started_ = std::move(started);
    ended_ = std::move(ended);
}

void NoteTracker::Hear(const AnalysisPass& pass) {
    for (const PrecisionReading& heard : pass.precisionReadings)
        Hear(static_cast<double>(heard.firstSample) / kSampleRate, heard.reading);
}

void NoteTracker::Hear(double windowStartSeconds, const PitchReading& reading) {
    const bool first = lastWindowStart_ < 0.0;
    if (lastWindowStart_ >= 0.0 && windowStartSeconds - lastWindowStart_ > kMaxGapSeconds) {
        if (inStretch_)
            CloseStretch(heard_.empty() ? stretchOnset_ : heard_.back().seconds);
        levels_.Forget();
    }
    lastWindowStart_ = windowStartSeconds;
    soundTold_ = HasLevels(reading);
    levels_.Add(windowStartSeconds, reading);
    contour_.Add(windowStartSeconds, reading);
    const double seconds = windowStartSeconds + kHalfWindow;

    while (const std::optional<Rearticulation> again = levels_.TakeBefore(seconds)) {
        if (!inStretch_ || heard_.empty() ||
            again->endSeconds < stretchOnset_ + kLeastBeforeRearticulation ||
            heard_.front().seconds > again->endSeconds)
            continue;
        std::vector<Heard> after = TakeBackAfter(again->endSeconds);
        if (current_ && notes_[*current_].onsetSeconds >= again->endSeconds) {
            // A pitch the readings found after the level fell (the sound before dying away, or
            // the next note heard early) is no note of its own: the note rising out of the dip
            // takes its place, and the one before has already ended where the pitch changed.
            notes_.erase(notes_.begin() + static_cast<std::ptrdiff_t>(*current_));
            current_.reset();
            inStretch_ = false;
        } else {
            CloseStretch(again->endSeconds);
        }
        OpenStretch(again->onsetSeconds, NoteStart::Rearticulation);
        for (const Heard& h : after) {
            if (h.seconds >= again->onsetSeconds)
                HearVoiced(h);
        }
    }

    const double hz = reading.Current();
    const bool voiced = reading.mode == AnalysisMode::Precision && reading.hasPitch && hz > 0.0 &&
                        std::isfinite(hz);
    if (!voiced) {
        if (inStretch_) {
            const double last = heard_.empty() ? stretchOnset_ : heard_.back().seconds;
            const std::optional<double> fall =
                levels_.FallBetween(last - kHalfWindow, last + kHalfWindow);
            // A pitch not read for a moment while the sound holds (a fast slide, a window
            // holding two notes) does not end it.
            const bool holds = soundTold_ && seconds - last <= kUnreadHoldSeconds &&
                               !levels_.FallBetween(last - kHalfWindow, seconds + kHalfWindow);
            if (fall || !holds)
                CloseStretch(fall.value_or(last));
        }
        return;
    }
    if (!inStretch_) {
        const std::optional<double> rise =
            levels_.RiseBetween(seconds - kHalfWindow - kEdgeGuardSeconds, seconds + kHalfWindow);
        const double lastEnd = notes_.empty() ? -1e9 : notes_.back().endSeconds;
        // A sound going on from the very first window began no later than that window.
        const double unrisen = first && soundTold_ ? windowStartSeconds : seconds;
        OpenStretch(rise && *rise >= lastEnd ? *rise : unrisen, NoteStart::Sound);
    }
    HearVoiced({seconds, hz, CentsBetween(hz, table_.FreqOfA4()), reading.vibratoRateHz,
                reading.vibratoWidthCents, -1, false});
}

void NoteTracker::Finish() {
    if (inStretch_)
        CloseStretch(heard_.empty() ? stretchOnset_ : heard_.back().seconds);
}

void NoteTracker::OpenStretch(double onsetSeconds, NoteStart start) {
    inStretch_ = true;
    stretchOnset_ = onsetSeconds;
    stretchStart_ = start;
    heard_.clear();
    regions_.clear();
    current_.reset();
}

std::vector<NoteTracker::Heard> NoteTracker::TakeBackAfter(double seconds) {
    // They fell in the dip or after it: the note before is measured without them.
    std::vector<Heard> after;
    for (Heard& h : heard_) {
        if (h.seconds <= seconds)
            continue;
        Heard again = h;
        again.region = -1;
        again.strayed = false;
        after.push_back(again);
        h.strayed = true;
    }
    return after;
}

void NoteTracker::HearVoiced(const Heard& reading) {
    const std::size_t index = heard_.size();
    heard_.push_back(reading);
    if (regions_.empty()) {
        OpenRegion(index);
        return;
    }
    const std::size_t open = regions_.size() - 1;
    // A vibrato is judged by its centre: the window's own lean is allowed for, as this window
    // and the region's windows so far have it.
    const double swing = WindowSwingCents(reading.vibratoRateHz, reading.vibratoWidthCents);
    if (std::abs(reading.cents - regions_[open].Mean()) <= regions_[open].Tolerance(swing))
        Join(index, open);
    else
        OpenRegion(index);  // the pitch has changed, from this reading on
}

void NoteTracker::OpenRegion(std::size_t reading) {
    Region region;
    region.first = region.last = reading;
    regions_.push_back(region);
    Join(reading, regions_.size() - 1);
}

void NoteTracker::Join(std::size_t reading, std::size_t region) {
    Region& r = regions_[region];
    heard_[reading].region = static_cast<int>(region);
    r.last = reading;
    r.sum += heard_[reading].cents;
    r.swingSum +=
        WindowSwingCents(heard_[reading].vibratoRateHz, heard_[reading].vibratoWidthCents);
    ++r.count;
    if (current_ && region == coreLast_)
        notes_[*current_].endSeconds = heard_[reading].seconds;
    CheckSettled(region);
}

void NoteTracker::CheckSettled(std::size_t region) {
    Region& r = regions_[region];
    // Three readings over kSettleSeconds, or two a window apart (the passes of a slower hop).
    const double span = heard_[r.last].seconds - heard_[r.first].seconds;
    if (r.settled || r.count < 2 || span < kSettleSeconds - 1e-9 ||
        (r.count < kSettleReadings && span < 2.0 * kSettleSeconds - 1e-9))
        return;
    std::vector<double> seconds, cents;
    bool vibrato = false;
    for (std::size_t i = r.first; i <= r.last; ++i) {
        if (heard_[i].region == static_cast<int>(region) && !heard_[i].strayed) {
            seconds.push_back(heard_[i].seconds);
            cents.push_back(heard_[i].cents);
            vibrato = vibrato || heard_[i].vibratoRateHz > 0.0;
        }
    }
    // A vibrato's swing moves the readings, not the note.
    if (!vibrato && std::abs(Slope(seconds, cents)) > kSettledCentsPerSecond)
        return;
    r.settled = true;
    if (current_ && Rejoins(region))
        return;
    StartNote(region);
}

bool NoteTracker::Rejoins(std::size_t region) {
    // A vibrato's note back at its own pitch after a swing the readings took for a change is the
    // same note going on: what came between strayed.
    const Region& core = regions_[coreLast_];
    const Region& r = regions_[region];
    double width = 0.0;
    for (std::size_t i = regions_[coreFirst_].first; i <= r.last; ++i) {
        if (heard_[i].vibratoRateHz > 0.0)
            width = std::max(width, heard_[i].vibratoWidthCents);
    }
    if (!(width > 0.0) ||
        std::abs(r.Mean() - CoreMeanCents()) > kSteadyToleranceCents + kRejoinLean * width ||
        heard_[r.first].seconds - heard_[core.last].seconds > kRejoinSeconds)
        return false;
    Stray(core.last + 1, r.first - 1);
    coreLast_ = region;
    notes_[*current_].endSeconds = heard_[r.last].seconds;
    return true;
}

void NoteTracker::Stray(std::size_t from, std::size_t to) {
    for (std::size_t i = from; i <= to && i < heard_.size(); ++i)
        heard_[i].strayed = true;
}

double NoteTracker::CoreMeanCents() const {
    double sum = 0.0;
    int count = 0;
    for (std::size_t r = coreFirst_; r <= coreLast_; ++r) {
        sum += regions_[r].sum;
        count += regions_[r].count;
    }
    return sum / count;
}

std::optional<NoteTracker::Move> NoteTracker::ContourMove(double nearSeconds, double fromCents,
                                                          double toCents) const {
    if (contour_.Empty())
        return std::nullopt;
    const double span = std::abs(toCents - fromCents);
    const double direction = toCents > fromCents ? 1.0 : -1.0;
    const double margin = std::clamp(0.1 * span, kNearPitchCents / 2.0, kNearPitchCents);
    const std::int64_t from = PitchContour::IndexAt(nearSeconds - kMoveReachSeconds);
    const std::int64_t to = PitchContour::IndexAt(nearSeconds + kMoveReachSeconds);
    const std::span<const float> points = contour_.Points(from, to);
    const std::int64_t base = std::max(from, contour_.FirstKept());
    const auto count = static_cast<std::int64_t>(points.size());
    const double a4 = table_.FreqOfA4();
    // A point beyond both pitches by more than their bands allow is a window gone astray
    // between two notes (its harmonics read as another's): as if no frame were there.
    const double lowest = std::min(fromCents, toCents) - kWildCents;
    const double highest = std::max(fromCents, toCents) + kWildCents;
    auto centsAt = [&](std::int64_t i) -> std::optional<double> {
        const float p = points[static_cast<std::size_t>(i)];
        if (!(p > 0.0f))
            return std::nullopt;
        const double c = CentsBetween(p, a4);
        if (c < lowest || c > highest)
            return std::nullopt;
        return c;
    };
    const std::int64_t centre = std::clamp<std::int64_t>(PitchContour::IndexAt(nearSeconds) - base,
                                                         0, std::max<std::int64_t>(count - 1, 0));
    // How far each note swings about its pitch in the contour (its vibrato), well away from the
    // move: the points that tell where the move began and ended lie outside that band.
    const std::int64_t clear = PitchContour::IndexAt(kSwingClearSeconds);
    auto swing = [&](std::int64_t a, std::int64_t b, double pitch) -> std::optional<double> {
        std::vector<double> off;
        for (std::int64_t i = std::max<std::int64_t>(a, 0); i < std::min(b, count); ++i) {
            if (const auto c = centsAt(i); c && std::abs(*c - pitch) < span / 2.0)
                off.push_back(std::abs(*c - pitch));
        }
        if (off.size() < 4)
            return std::nullopt;
        std::sort(off.begin(), off.end());
        return off[off.size() * 9 / 10];
    };
    const auto swingBefore = swing(0, centre - clear, fromCents);

    const auto swingAfter = swing(centre + clear, count, toCents);
    if (!swingBefore || !swingAfter)
        return std::nullopt;
    const double bandBefore = *swingBefore + margin, bandAfter = *swingAfter + margin;
    auto inBefore = [&](double c) { return (c - fromCents) * direction <= bandBefore; };
    auto inAfter = [&](double c) { return (toCents - c) * direction <= bandAfter; };
    const double gap = span - bandBefore - bandAfter;
    if (gap <= 0.0) {
        // The bands overlap: where the contour crossed the middle for good, judged by how long
        // it kept to either side about each crossing.
        const double middle = 0.5 * (fromCents + toCents);
        const std::int64_t side = PitchContour::IndexAt(kSideSeconds);
        std::optional<std::int64_t> best;
        double bestScore = 0.0;
        for (std::int64_t i = 1; i < count; ++i) {
            const auto a = centsAt(i - 1), b = centsAt(i);
            if (!a || !b || (*a - middle) * direction > 0.0 || (*b - middle) * direction <= 0.0)
                continue;
            double score = 0.0;
            for (std::int64_t k = std::max<std::int64_t>(0, i - side); k < i; ++k)
                score += centsAt(k) && (*centsAt(k) - middle) * direction <= 0.0 ? 1.0 : 0.0;
            for (std::int64_t k = i; k < std::min(count, i + side); ++k)
                score += centsAt(k) && (*centsAt(k) - middle) * direction > 0.0 ? 1.0 : 0.0;
            if (score > bestScore) {
                bestScore = score;
                best = i;
            }
        }
        if (!best || bestScore < 1.5 * static_cast<double>(side))
            return std::nullopt;
        // Where a slide began cannot be told inside a vibrato's swing: the readings may.
        return Move{PitchContour::SecondsOf(base + *best) - 0.5 * kContourStepSeconds, 0.0, true};
    }
    // The first point in the band of the pitch after, from a little before the readings' crossing,
    // and the last in the band of the one before it.
    std::optional<std::int64_t> left, right;
    for (std::int64_t i = std::max<std::int64_t>(centre - clear, 0); i < count && !right; ++i) {
        if (const auto c = centsAt(i); c && inAfter(*c))
            right = i;
    }
    for (std::int64_t i = right.value_or(0) - 1; i >= 0 && right && !left; --i) {
        if (const auto c = centsAt(i); c && inBefore(*c))
            left = i;
    }
    if (!left || !right)
        return std::nullopt;
    int between = 0;
    for (std::int64_t i = *left + 1; i < *right; ++i)
        between += centsAt(i) ? 1 : 0;
    const double leftSeconds = PitchContour::SecondsOf(base + *left);
    const double rightSeconds = PitchContour::SecondsOf(base + *right);
    const double crossing = rightSeconds - leftSeconds;
    // A slide too fast and wide for the windows to read on its way: what frames it left lie
    // between the two pitches, and it took longer to cross than a frame spreads a finger change.
    bool onTheWay = crossing >= kLostSlideSeconds;
    for (std::int64_t i = *left + 1; i < *right && onTheWay; ++i) {
        if (const auto c = centsAt(i))
            onTheWay = (*c - fromCents) * direction > 0.0 && (toCents - *c) * direction > 0.0;
    }
    if (!onTheWay && between < kSlideCoverage * static_cast<double>(*right - *left - 1)) {
        // Windows gone astray between the notes: the change lies somewhere between the last
        // frame still all of the one and the first all of the other, where the sound stepped.
        const double earliest = leftSeconds + kFrameSeconds / 2.0;
        const double latest = std::max(earliest, rightSeconds - kFrameSeconds / 2.0);
        // Whether it was a slide, whose frames were lost, the readings may still tell.
        return Move{
            levels_.ChangeBetween(earliest - kContourStepSeconds, latest + kContourStepSeconds)
                .value_or(0.5 * (earliest + latest)),
            0.0, true};
    }
    // Bands that leave little between them hide how long the move took.
    const bool narrow = gap < kNarrowGapShare * span;
    // A move slower at its steepest than a step spread over one frame is a slide, however
    // little of it lay between the bands (a vibrato's wide band hides most of a short slide).
    double steepest = 0.0;
    std::optional<double> previous;
    for (std::int64_t i = *left; i <= *right; ++i) {
        const std::optional<double> c = centsAt(i);
        if (c && previous)
            steepest = std::max(steepest, (*c - *previous) * direction);
        previous = c;
    }
    const bool stepped = steepest >= span * kContourStepSeconds / kFrameSeconds;
    if (crossing <= kStepCrossingSeconds && stepped) {
        // A note a whole number of times the other's pitch shares its partials, so the bands
        // tell nothing of the move; the contour's step is where it happened, to within a step of
        // the contour, where the sound's own step may place it closer. Looking further for the
        // sound's step finds a vibrato's or a bow's swell instead, as much as 0.1 s off.
        const double ratio = std::exp2(span / 1200.0);
        const bool harmonic =
            std::abs(ratio - std::round(ratio)) < kHarmonicRatioSlack || span >= kLeapCents;
        const double middle = 0.5 * (leftSeconds + rightSeconds);
        if (harmonic)
            return Move{
                levels_.ChangeBetween(middle - kContourStepSeconds, middle + kContourStepSeconds)
                    .value_or(middle),
                0.0};
        return Move{middle, 0.0, narrow};
    }
    // A slide: it crossed the gap between the bands at its pace, and began and ended that far
    // inside them.
    const double pace = gap / crossing;
    double start = leftSeconds - bandBefore / pace;
    double length = span / pace;
    // It began no earlier than the contour last stood at the pitch it left (or beyond it, in a
    // vibrato's swing away from the move), and ended no later than it first reached the other.
    for (std::int64_t i = *left; i >= 0; --i) {
        if (const auto c = centsAt(i); c && (*c - fromCents) * direction <= 0.0) {
            const double at = PitchContour::SecondsOf(base + i);
            if (at > start) {
                length -= at - start;
                start = at;
            }
            break;
        }
    }
    for (std::int64_t i = *right; i < count; ++i) {
        if (const auto c = centsAt(i); c && (toCents - *c) * direction <= 0.0) {
            length = std::min(length, PitchContour::SecondsOf(base + i) - start);
            break;
        }
    }
    if (length < kShortestSlideSeconds)
        return Move{0.5 * (leftSeconds + rightSeconds), 0.0};
    return Move{start, length};
}

NoteTracker::Move NoteTracker::MoveBetween(std::size_t a, std::size_t b, double fromCents,
                                           double toCents) const {
    const double middle = 0.5 * (fromCents + toCents);
    const double span = toCents - fromCents;
    const double lowest = std::min(fromCents, toCents) - kWildCents;
    const double highest = std::max(fromCents, toCents) + kWildCents;
    auto wild = [&](std::size_t i) {
        return heard_[i].cents < lowest || heard_[i].cents > highest;
    };
    double crossing = 0.5 * (heard_[a].seconds + heard_[b].seconds);
    std::size_t at = a;
    for (std::size_t i = a, j = a + 1; j <= b; ++j) {
        if (wild(j))
            continue;
        const double x = heard_[i].cents - middle, y = heard_[j].cents - middle;
        if ((x <= 0.0) != (y <= 0.0)) {
            crossing = heard_[i].seconds + (heard_[j].seconds - heard_[i].seconds) * x / (x - y);
            at = i;
            break;
        }
        i = j;
    }
    const std::optional<Move> frames = ContourMove(crossing, fromCents, toCents);
    if (frames && !frames->uncertain)
        return *frames;
    // The readings' ramp: its slope in the middle says how long the move took, unless it is no
    // longer than a window's, which spreads any change over its own length.
    std::vector<double> seconds, cents;
    for (std::size_t i = a + 1; i < b; ++i) {
        const double share = (heard_[i].cents - fromCents) / span;
        if (share >= 0.15 && share <= 0.85) {
            seconds.push_back(heard_[i].seconds);
            cents.push_back(heard_[i].cents);
        }
    }
    double slope = 0.0;
    if (seconds.size() >= 2) {
        slope = Slope(seconds, cents);
    } else if (at < b && !wild(at + 1)) {
        slope = (heard_[at + 1].cents - heard_[at].cents) /
                (heard_[at + 1].seconds - heard_[at].seconds);
    }
    const double length = slope * span > 0.0 ? std::abs(span / slope) : 0.0;
    if (length > kStepRampSeconds)
        return {crossing - length / 2.0, length};
    return frames.value_or(Move{crossing, 0.0});
}

void NoteTracker::StartNote(std::size_t coreRegion) {
    const Region& core = regions_[coreRegion];
    const double toCents = core.Mean();
    PlayedNote note;
    if (current_) {
        // From the note sounding: the readings between lead from its pitch to this one, unless
        // they strayed beyond both, a note of their own.
        const double fromCents = CoreMeanCents();
        const std::size_t a = regions_[coreLast_].last, b = core.first;
        // Two readings in a row beyond both, near each other: a note of its own (one alone is a
        // reading gone astray in the move).
        const double lowest = std::min(fromCents, toCents) - kExcursionCents;
        const double highest = std::max(fromCents, toCents) + kExcursionCents;
        auto beyond = [&](double c) {
            return (c < lowest && c > lowest - kWildCents) ||
                   (c > highest && c < highest + kWildCents);
        };
        bool excursion = false;
        for (std::size_t i = a + 1; i + 1 < b && !excursion; ++i) {
            const double x = heard_[i].cents, y = heard_[i + 1].cents;
            excursion = beyond(x) && beyond(y) && std::abs(x - y) <= kSteadyToleranceCents;
        }
        if (excursion) {
            const double from = heard_[a + 1].seconds, to = heard_[b - 1].seconds;
            EndNote(from, false);
            KeepLoose(a + 1, b - 1, from, to, NoteStart::PitchChange);
            note.onsetSeconds = to;
            note.start = NoteStart::PitchChange;
        } else {
            const Move move = MoveBetween(a, b, fromCents, toCents);
            const std::size_t endingNote = *current_;
            EndNote(move.onsetSeconds, false);
            Stray(a + 1, b - 1);
            note.onsetSeconds = move.onsetSeconds;
            note.start = NoteStart::PitchChange;
            if (move.seconds > 0.0 && std::abs(toCents - fromCents) >= kLeastSlideCents)
                note.slideIn = {ShiftByCents(table_.FreqOfA4(), fromCents),
                                ShiftByCents(table_.FreqOfA4(), toCents), move.seconds};
            // An attack the analysis heard an octave or a twelfth off for a moment: the note
            // began with it, and takes its place, as one string sounds one note at a time.
            const PlayedNote& ended = notes_[endingNote];
            const double octaves = std::abs(toCents - fromCents) / 1200.0;
            const double ratio = std::exp2(octaves);
            if (ended.kind == NoteKind::Short && octaves > 0.9 &&
                std::abs(ratio - std::round(ratio)) < kHarmonicRatioSlack * std::round(ratio)) {
                note.onsetSeconds = ended.onsetSeconds;
                note.start = ended.start;
                notes_.erase(notes_.begin() + static_cast<std::ptrdiff_t>(endingNote));
            }
        }
    } else {
        note.onsetSeconds = stretchOnset_;
        note.start = stretchStart_;
        const std::size_t b = core.first;
        if (b >= 2) {
            // Out of silence: a slide when the readings before moved toward the note.
            const double fromCents = heard_[0].cents;
            bool toward = std::abs(toCents - fromCents) >= kLeastSlideCents;
            for (std::size_t i = 1; i < b && toward; ++i)
                toward = (heard_[i].cents - heard_[i - 1].cents) * (toCents - fromCents) >= 0.0;
            if (toward) {
                const Move move = MoveBetween(0, b, fromCents, toCents);
                const double end = move.onsetSeconds + move.seconds;
                if (end > note.onsetSeconds)
                    note.slideIn = {ShiftByCents(table_.FreqOfA4(), fromCents),
                                    ShiftByCents(table_.FreqOfA4(), toCents),
                                    end - note.onsetSeconds};
            }
        }
        if (b > 0)
            Stray(0, b - 1);
    }
    note.endSeconds = heard_[core.last].seconds;
    note.number = notes_.size();
    current_ = notes_.size();
    coreFirst_ = coreLast_ = coreRegion;
    notes_.push_back(note);
    Measure(notes_.back(), false);
    if (started_)
        started_(notes_.back());
}

void NoteTracker::EndNote(double endSeconds, bool slidesOut) {
    PlayedNote& note = notes_[*current_];
    const std::size_t a = regions_[coreLast_].last;
    const std::size_t last = heard_.size() - 1;
    if (slidesOut && last > a) {
        const double fromCents = CoreMeanCents();
        const double toCents = heard_[last].cents;
        bool away = last >= a + 2 && std::abs(toCents - fromCents) >= kLeastSlideCents;
        for (std::size_t i = a + 1; i <= last && away; ++i)
            away = (heard_[i].cents - heard_[i - 1].cents) * (toCents - fromCents) >= 0.0;
        if (away) {
            const Move move = MoveBetween(a, last, fromCents, toCents);
            if (endSeconds > move.onsetSeconds)
                note.slideOut = {ShiftByCents(table_.FreqOfA4(), fromCents),
                                 ShiftByCents(table_.FreqOfA4(), toCents),
                                 endSeconds - move.onsetSeconds};
        }
        Stray(a + 1, last);
    }
    note.endSeconds = std::max(endSeconds, note.onsetSeconds);
    note.ended = true;
    Measure(note, true);
    current_.reset();
    if (ended_)
        ended_(note, measured_);
}

void NoteTracker::KeepLoose(std::size_t from, std::size_t to, double onsetSeconds,
                            double endSeconds, NoteStart start) {
    PlayedNote note;
    note.number = notes_.size();
    note.start = start;
    note.ended = true;
    note.onsetSeconds = onsetSeconds;
    note.endSeconds = std::max(endSeconds, onsetSeconds);
    double sum = 0.0, lowest = heard_[from].cents, highest = lowest;
    for (std::size_t i = from; i <= to; ++i) {
        sum += heard_[i].cents;
        lowest = std::min(lowest, heard_[i].cents);
        highest = std::max(highest, heard_[i].cents);
        heard_[i].strayed = true;
    }
    const double n = static_cast<double>(to - from + 1);
    double squares = 0.0;
    for (std::size_t i = from; i <= to; ++i)
        squares += (heard_[i].cents - sum / n) * (heard_[i].cents - sum / n);
    note.sdCents = n > 1.0 ? std::sqrt(squares / (n - 1.0)) : 0.0;
    const bool moves = highest - lowest >= kLeastSlideCents &&
                       std::abs(heard_[to].cents - heard_[from].cents) >= kLeastSlideCents;
    note.kind = moves ? NoteKind::Glide : NoteKind::Short;
    if (moves)
        note.slideIn = {ShiftByCents(table_.FreqOfA4(), heard_[from].cents),
                        ShiftByCents(table_.FreqOfA4(), heard_[to].cents),
                        note.endSeconds - note.onsetSeconds};
    SetPlace(note, sum / n);
    notes_.push_back(note);
    if (started_)
        started_(notes_.back());
    if (ended_)
        ended_(notes_.back(), {});
}

void NoteTracker::CloseStretch(double endSeconds) {
    if (!inStretch_)
        return;
    inStretch_ = false;
    if (heard_.empty())
        return;
    if (current_)
        EndNote(endSeconds, true);
    else
        KeepLoose(0, heard_.size() - 1, stretchOnset_, endSeconds, stretchStart_);
}

void NoteTracker::Measure(PlayedNote& note, bool final) {
    struct Counted {
        double seconds, cents, rateHz, widthCents;
    };
    std::vector<Counted> core;
    for (std::size_t r = coreFirst_; r <= coreLast_; ++r) {
        for (std::size_t i = regions_[r].first; i <= regions_[r].last; ++i) {
            const Heard& h = heard_[i];
            if (h.region == static_cast<int>(r) && !h.strayed)
                core.push_back({h.seconds, h.cents, h.vibratoRateHz, h.vibratoWidthCents});
        }
    }
    if (core.empty()) {
        // Every reading of its core fell after its end (a dip found late): its own region's.
        const Region& first = regions_[coreFirst_];
        for (std::size_t i = first.first; i <= first.last; ++i)
            core.push_back({heard_[i].seconds, heard_[i].cents, heard_[i].vibratoRateHz,
                            heard_[i].vibratoWidthCents});
    }
    const std::size_t n = core.size();
    const double lastStep = n > 1 ? core[n - 1].seconds - core[n - 2].seconds : 0.0;
    // How long it was held: as long as its readings went on, or, where the passes tell the
    // level (and so where the note began and ended), as long as it sounded, slides left aside;
    // a window hears a note for its own length longer than the note lasts.
    double held = core.back().seconds - core.front().seconds + lastStep;
    if (soundTold_)
        held = std::min(held, note.endSeconds - note.slideOut.seconds -
                                  (note.onsetSeconds + note.slideIn.seconds));

    // Its figures leave its edges out, where a window may still hear the attack or the next note,
    // and any window that still holds part of a slide.
    const double slideEnd = note.onsetSeconds + note.slideIn.seconds;
    const double slideOutStart = note.endSeconds - note.slideOut.seconds;
    std::vector<Counted> kept;
    for (const Counted& c : core) {
        if (c.seconds >= core.front().seconds + kEdgeGuardSeconds &&
            c.seconds <= core.back().seconds - kEdgeGuardSeconds &&
            (!note.slideIn.Exists() || c.seconds - kHalfWindow >= slideEnd) &&
            (!note.slideOut.Exists() || c.seconds + kHalfWindow <= slideOutStart))
            kept.push_back(c);
    }
    if (kept.empty())
        kept = core;
    std::vector<double> seconds, cents, rates;
    for (const Counted& c : kept) {
        seconds.push_back(c.seconds);
        cents.push_back(c.cents);
        rates.push_back(c.rateHz);
    }
    double sum = 0.0;
    for (const double c : cents)
        sum += c;
    const double mean = sum / static_cast<double>(cents.size());
    double squares = 0.0;
    for (const double c : cents)
        squares += (c - mean) * (c - mean);
    note.sdCents =
        cents.size() > 1 ? std::sqrt(squares / static_cast<double>(cents.size() - 1)) : 0.0;

    double centre = mean;
    note.vibrato = {};
    const double coreFrom = slideEnd + kEdgeGuardSeconds;
    const double coreTo = slideOutStart - kEdgeGuardSeconds;
    bool measured = false;
    double contourDrift = 0.0;
    if (final && coreTo - coreFrom >= kMinHeldSeconds && !contour_.Empty()) {
        const std::span<const float> points =
            contour_.Points(PitchContour::IndexAt(coreFrom), PitchContour::IndexAt(coreTo));
        if (const std::optional<ContourVibrato> vibrato =
                MeasureContourVibrato(points, ShiftByCents(table_.FreqOfA4(), mean))) {
            note.vibrato = vibrato->vibrato;
            centre = mean + vibrato->centreCents;
            contourDrift = vibrato->driftCentsPerSecond;
            measured = true;
        }
    }
    // A vibrato drifts by its centre, not by its swing: as its whole cycles' centres moved in
    // the contour, or else as its readings did taken a cycle at a time.
    const double rate = Median(rates);
    const double drift =
        measured ? contourDrift
                 : Slope(seconds, rate > 0.0 ? WithoutVibrato(seconds, cents, rate) : cents);
    const bool drifts = std::abs(drift) > kMaxDriftCentsPerSecond;
    note.heldSeconds = held;
    note.kind = held < kMinHeldSeconds ? NoteKind::Short
                : drifts               ? NoteKind::Glide
                                       : NoteKind::Note;
    if (!measured) {
        // Without frames, the readings' own vibrato where most of them have one.
        double rateSum = 0.0, width = 0.0;
        std::size_t with = 0;
        for (const Counted& c : kept) {
            if (c.rateHz > 0.0 || c.widthCents > 0.0) {
                rateSum += c.rateHz;
                width += c.widthCents;
                ++with;
            }
        }
        if (with > 0 && 2 * with >= kept.size()) {
            note.vibrato.rateHz = rateSum / static_cast<double>(with);
            note.vibrato.widthCents = width / static_cast<double>(with);
        }
    }
    measured_.clear();
    for (const double c : cents)
        measured_.push_back(ShiftByCents(table_.FreqOfA4(), c + centre - mean));
    SetPlace(note, centre);
    if (note.slideIn.Exists())
        note.slideIn.toHz = note.centreHz;
    if (note.slideOut.Exists())
        note.slideOut.fromHz = note.centreHz;
}

void NoteTracker::SetPlace(PlayedNote& note, double centreCents) const {
    note.centreHz = ShiftByCents(table_.FreqOfA4(), centreCents);
    PlaceNote(note, table_, setup_.reference);
}

}  // namespace tonvara
