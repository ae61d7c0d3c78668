/*
 * Lays a clip out as a line of back-to-back segments, so that a loop with its fades and pauses
 * reads like one continuous sound. Read asks for frames by their place on this tape; where nothing
 * is laid out yet, Extend appends more from cursor_, the clip frame where laying out goes on.
 * ClipFrameAt and PassesAt look up the same segments to turn a tape place back into a clip frame
 * or a count of passes. Restart begins the tape again at 0, and SetLoop cuts off unread play so
 * that the new loop takes over from there.
 */
#include "player/clip_tape.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "player/pcm_samples.h"

namespace tonvara {
namespace {

constexpr double kSeamSeconds = 0.01;
constexpr double kReachSeconds = 0.005;
// A loop shorter than this is not played: its seams would be most of it.
constexpr double kShortestLoopSeconds = 0.05;
// Segments are forgotten once they lie this far behind the furthest frame read, and more than
// this many are laid out.
constexpr std::uint64_t kKeptSeconds = 10;
constexpr std::size_t kSegmentsKept = 64;

// At least one frame, so a seam never has length 0; 44100 Hz and 0.01 s give 441.
std::size_t Frames(std::uint32_t rate, double seconds) {
    return std::max<std::size_t>(1, static_cast<std::size_t>(rate * seconds));
}

}  // namespace

ClipTape::ClipTape(const PcmClip& clip)
    : clip_(clip),
      clipFrames_(clip.format.blockAlign != 0 ? clip.data.size() / clip.format.blockAlign : 0),
      seam_(Frames(clip.format.samplesPerSec, kSeamSeconds)),
      reach_(Frames(clip.format.samplesPerSec, kReachSeconds)),
      frame_(clip.format.channels) {}

// Tape places from before no longer hold. With 3 repeats and passesDone 3 the loop counts as
// finished, and the clip plays on past B.
void ClipTape::Restart(std::uint64_t clipFrame, int passesDone) {
    segments_.clear();
    cursor_ = std::min(clipFrame, clipFrames_);
    passes_ = passesDone;
    passesDone_ = Loops() && loop_.repeats > 0 && passes_ >= loop_.repeats;
    readHead_ = 0;
}

void ClipTape::SetLoop(const LoopSpan& loop) {
    LoopSpan next = loop;
    // B leaves room for the fade after it.
    next.b = std::min(next.b, clipFrames_ - std::min<std::uint64_t>(clipFrames_, seam_));
    // A is held to the already limited B, which keeps b - a from wrapping below zero. In a
    // 1000-frame clip with a 441-frame seam, B is at most 559, and an A of 700 becomes 559 too.
    next.a = std::min(next.a, next.b);
    next.repeats = std::clamp(next.repeats, 0, kMostLoopRepeats);
    next.pauseMs = std::clamp(next.pauseMs, 0, kLongestLoopPauseMs);
    const bool moved = next.on != loop_.on || next.a != loop_.a || next.b != loop_.b;
    loop_ = next;
    // What was laid out but not read yet follows the new loop.
    if (!segments_.empty()) {
        // Play may be laid as far as the old B or the clip's end. If it starts at 0 from clip
        // frame 1000 and was read up to 10000, it is cut to 10000 frames and laying out goes on at
        // clip frame 11000. A seam already laid stays whole.
        Segment& last = segments_.back();
        if (last.kind == Segment::Kind::kPlay && last.End() > readHead_ &&
            readHead_ >= last.start) {
            last.length = readHead_ - last.start;
            cursor_ = last.from + last.length;
            if (last.length == 0) {
                segments_.pop_back();
            }
        }
    }
    // Switching the loop or moving A or B counts passes from 0 again; a change of repeats or pause
    // alone does not.
    if (moved) {
        passes_ = 0;
        passesDone_ = false;
    }
}

// The shortest length also gives the joins room: at 44100 Hz it is 2205 frames against a 441-frame
// seam, so loop_.b - seam_ in BestJoin stays at or above A.
bool ClipTape::Loops() const {
    return loop_.Active() &&
           loop_.b - loop_.a >= Frames(clip_.format.samplesPerSec, kShortestLoopSeconds);
}

// Lays out one step: a jump back, or play up to B while looping and up to the clip's end
// otherwise. False means the clip has ended.
bool ClipTape::Extend() {
    const bool looping = Loops() && !passesDone_;
    if (looping && cursor_ > loop_.b) {
        JoinToStart(cursor_);  // switched on past B: back at once
        return true;
    }
    // Counted before the join is appended, so the join already carries the new number. With
    // repeats 2 the first arrival at B goes back and the second plays on past it; 0 repeats
    // without end.
    if (looping && cursor_ == loop_.b) {
        ++passes_;
        if (loop_.repeats == 0 || passes_ < loop_.repeats) {
            JoinToStart(loop_.b);
            return true;
        }
        passesDone_ = true;
    }
    const std::uint64_t limit =
        Loops() && !passesDone_ && cursor_ < loop_.b ? loop_.b : clipFrames_;
    if (cursor_ >= limit) {
        return false;
    }
    Append(Segment::Kind::kPlay, limit - cursor_, cursor_);
    cursor_ = limit;
    return true;
}

void ClipTape::JoinToStart(std::uint64_t from) {
    if (loop_.pauseMs > 0) {
        Append(Segment::Kind::kFadeOut, seam_, from);
        // The silence names A as its source, so ClipFrameAt rests there during the pause.
        Append(Segment::Kind::kSilence, Frames(clip_.format.samplesPerSec, loop_.pauseMs / 1000.0),
               loop_.a);
        Append(Segment::Kind::kFadeIn, seam_, loop_.a);
        cursor_ = loop_.a + seam_;
        return;
    }
    const std::uint64_t to = BestJoin(from);
    Append(Segment::Kind::kJoin, seam_, from, to);
    cursor_ = to + seam_;
}

// Finds the place near A whose next seam_ frames differ least from those being left, by the sum of
// squared differences, so the crossfade mixes similar sound. At 44100 Hz it tries up to 441
// places, 220 frames either side of A, and none whose seam would run past B.
std::uint64_t ClipTape::BestJoin(std::uint64_t from) const {
    const std::uint64_t lowest = loop_.a - std::min<std::uint64_t>(loop_.a, reach_);
    const std::uint64_t highest = std::min<std::uint64_t>(loop_.a + reach_, loop_.b - seam_);
    const std::size_t channels = clip_.format.channels;
    const std::size_t align = clip_.format.blockAlign;
    // The sum of the channels over the seam, and over every place it may take over from.
    auto mono = [&](std::uint64_t first, std::size_t frames) {
        std::vector<float> sound(frames * channels, 0.0f);
        // Frames past the clip's end stay zero, matching what AddFrame plays there.
        const std::uint64_t there = first < clipFrames_ ? clipFrames_ - first : 0;
        const auto n = static_cast<std::size_t>(std::min<std::uint64_t>(frames, there));
        FramesToFloat(clip_.format, clip_.data.data() + first * align, n, sound.data());
        std::vector<double> sum(frames, 0.0);
        for (std::size_t i = 0; i < frames; ++i) {
            for (std::size_t c = 0; c < channels; ++c) {
                sum[i] += sound[i * channels + c];
            }
        }
        return sum;
    };
    const std::vector<double> leaving = mono(from, seam_);
    const auto span = static_cast<std::size_t>(highest - lowest);
    const std::vector<double> arriving = mono(lowest, span + seam_);
    std::uint64_t best = loop_.a;
    double bestDifference = std::numeric_limits<double>::max();
    for (std::size_t k = 0; k <= span; ++k) {
        double difference = 0.0;
        for (std::size_t i = 0; i < seam_; ++i) {
            const double d = arriving[k + i] - leaving[i];
            difference += d * d;
        }
        const std::uint64_t to = lowest + k;
        // Equal differences, as in silence, go to the place nearer A.
        const bool nearer = (to > loop_.a ? to - loop_.a : loop_.a - to) <
                            (best > loop_.a ? best - loop_.a : loop_.a - best);
        if (difference < bestDifference || (difference == bestDifference && nearer)) {
            bestDifference = difference;
            best = to;
        }
    }
    return best;
}

void ClipTape::Append(Segment::Kind kind, std::uint64_t length, std::uint64_t from,
                      std::uint64_t to) {
    const std::uint64_t start = segments_.empty() ? 0 : segments_.back().End();
    segments_.push_back({kind, start, length, from, to, passes_});
}

// Segments have no gaps between them, so the newest one starting at or before t is the only
// candidate. Null means past what is laid out or before what is kept.
const ClipTape::Segment* ClipTape::At(double t) const {
    const double at = std::max(0.0, std::floor(t));
    for (auto s = segments_.rbegin(); s != segments_.rend(); ++s) {
        if (static_cast<double>(s->start) <= at) {
            return static_cast<double>(s->End()) > at ? &*s : nullptr;
        }
    }
    return nullptr;
}

std::size_t ClipTape::Read(std::uint64_t t, float* out, std::size_t frames) {
    const std::size_t channels = clip_.format.channels;
    std::size_t got = 0;
    while (got < frames) {
        const std::uint64_t at = t + got;
        // Lays out segments until the place is covered; at the clip's end fewer frames than asked
        // come back.
        if (segments_.empty() || at >= segments_.back().End()) {
            if (!Extend()) {
                break;
            }
            continue;
        }
        const Segment* segment = At(static_cast<double>(at));
        float* into = out + got * channels;
        if (segment == nullptr) {  // forgotten long ago: not asked for in practice
            const auto n = static_cast<std::size_t>(
                std::min<std::uint64_t>(frames - got, segments_.front().start - at));
            std::fill(into, into + n * channels, 0.0f);
            got += n;
            continue;
        }
        const std::uint64_t offset = at - segment->start;
        const auto n = static_cast<std::size_t>(
            std::min<std::uint64_t>(frames - got, segment->length - offset));
        Produce(*segment, offset, n, into);
        got += n;
    }
    readHead_ = std::max(readHead_, t + got);
    Forget();
    return got;
}

void ClipTape::Produce(const Segment& segment, std::uint64_t offset, std::size_t frames,
                       float* out) {
    const std::size_t channels = clip_.format.channels;
    if (segment.kind == Segment::Kind::kPlay) {
        FramesToFloat(clip_.format,
                      clip_.data.data() + (segment.from + offset) * clip_.format.blockAlign, frames,
                      out);
        return;
    }
    std::fill(out, out + frames * channels, 0.0f);
    for (std::size_t i = 0; i < frames; ++i) {
        const std::uint64_t k = offset + i;
        // Taken at the middle of each frame: a 4-frame seam gets 0.125, 0.375, 0.625 and 0.875. It
        // follows k, not i, so a seam split over two reads goes on smoothly, and a join's two
        // gains add up to 1.
        const auto w = static_cast<float>((k + 0.5) / static_cast<double>(segment.length));
        float* frame = out + i * channels;
        switch (segment.kind) {
            case Segment::Kind::kJoin:
                AddFrame(segment.from + k, 1.0f - w, frame);
                AddFrame(segment.to + k, w, frame);
                break;
            case Segment::Kind::kFadeOut:
                AddFrame(segment.from + k, 1.0f - w, frame);
                break;
            case Segment::Kind::kFadeIn:
                AddFrame(segment.from + k, w, frame);
                break;
            default:
                break;
        }
    }
}

// Beyond the clip's end nothing is added, so a jump back from close to the end simply fades the
// old sound out.
void ClipTape::AddFrame(std::uint64_t frame, float gain, float* out) {
    if (frame >= clipFrames_) {
        return;
    }
    FramesToFloat(clip_.format, clip_.data.data() + frame * clip_.format.blockAlign, 1,
                  frame_.data());
    for (std::size_t c = 0; c < frame_.size(); ++c) {
        out[c] += gain * frame_[c];
    }
}

void ClipTape::Forget() {
    const std::uint64_t kept = kKeptSeconds * clip_.format.samplesPerSec;
    while (segments_.size() > kSegmentsKept && segments_.front().End() + kept < readHead_) {
        segments_.pop_front();
    }
}

std::uint64_t ClipTape::ClipFrameAt(double t) const {
    const Segment* segment = At(t);
    if (segment == nullptr) {
        // Past the laid-out end the answer is where laying out goes on; before the oldest kept
        // segment, it is that segment's first frame.
        return segments_.empty() || t >= static_cast<double>(segments_.back().End())
                   ? cursor_
                   : segments_.front().from;
    }
    const auto offset = static_cast<std::uint64_t>(std::max(0.0, std::floor(t))) - segment->start;
    switch (segment->kind) {
        case Segment::Kind::kPlay:
        case Segment::Kind::kFadeOut:
        case Segment::Kind::kFadeIn:
            return segment->from + offset;
        case Segment::Kind::kJoin:
            // The position moves to the A side as soon as the join begins.
            return segment->to + offset;
        case Segment::Kind::kSilence:
            return segment->from;
    }
    return cursor_;
}

int ClipTape::PassesAt(double t) const {
    const Segment* segment = At(t);
    return segment != nullptr ? segment->passes : passes_;
}

}  // namespace tonvara
