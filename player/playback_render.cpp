/*
 * Plays a clip's tape through one processor at a time and delivers the result in the clip's PCM
 * format. Start sets everything up and must come before Render, which gives nothing without a
 * processor. A tempo change only waits in `pending_` until Render hands it to Crossfade, which
 * leaves the blended sound in `carry_` to be given first. Output frames are counted from Start in
 * `given_`; the anchors map those counts back to tape positions, and `recent_` holds the latest
 * bytes for snippets.
 */
#include "player/playback_render.h"

#include <algorithm>
#include <cmath>

#include "format/audio_format.h"
#include "player/analysis_snippet.h"
#include "player/pcm_samples.h"

namespace tonvara {
namespace {

constexpr double kCrossfadeSeconds = 0.02;
// How far either way from where the old processor is heard the new one may take over.
constexpr double kAlignSeconds = 0.01;
// Frames older than the oldest anchor kept can no longer be placed on the tape: TapeAt gives 0 for
// them.
constexpr std::size_t kAnchorsKept = 16;
// What is kept of the sound given: enough for a snippet from the playing position, however far
// the device's queue lags behind what was given.
constexpr std::size_t kRecentSeconds = 2;

}  // namespace

// At least one crossfade frame is kept even at rates below 50 Hz, since Crossfade divides by this
// count.
PlaybackRender::PlaybackRender(const PcmClip& clip)
    : clip_(clip),
      channels_(clip.format.channels),
      crossfadeFrames_(std::max<std::size_t>(
          1, static_cast<std::size_t>(clip.format.samplesPerSec * kCrossfadeSeconds))),
      tape_(clip) {}

void PlaybackRender::Start(std::uint64_t clipFrame, TempoSetting setting, int passesDone) {
    setting_ = Clamped(setting);
    pending_.reset();
    tape_.Restart(clipFrame, passesDone);
    carry_.clear();
    carryAt_ = 0;
    current_ = MakeTapeProcessor(tape_, 0, setting_);
    given_ = 0;
    ended_ = false;
    anchors_.assign(1, {0, current_->TapePosition(), setting_.percent / 100.0});
    recent_.clear();
    // Keep trims only after adding a piece, so the extra second leaves room for pieces of up to a
    // second without reallocation.
    recent_.reserve((kRecentSeconds + 1) * clip_.format.samplesPerSec * clip_.format.blockAlign);
    recentStart_ = 0;
}

void PlaybackRender::SetTempo(TempoSetting setting) {
    setting = Clamped(setting);
    if (setting == Tempo()) {
        return;
    }
    // A newer setting replaces one still waiting, so several quick changes cost a single
    // crossfade.
    pending_ = setting;
}

// Needs `carry_` to be used up, as it is overwritten here. The old processor is run for one last
// crossfade and then replaced.
void PlaybackRender::Crossfade(TempoSetting setting) {
    const std::size_t fade = crossfadeFrames_;
    // Read before the old processor renders its last frames, which move its position on.
    const double heard = current_->TapePosition();
    old_.assign(fade * channels_, 0.0f);
    current_->Render(old_.data(), fade);

    // The new processor starts a little early; where its sound agrees best with the old one's,
    // weighted toward the middle of the crossfade (where both count the same), it takes over.
    const double tempo = setting.percent / 100.0;
    const auto reach = static_cast<std::uint64_t>(clip_.format.samplesPerSec * kAlignSeconds);
    const auto at = static_cast<std::uint64_t>(std::max(0.0, heard));
    // Limiting the step back to `at` keeps the unsigned subtraction from wrapping near the tape's
    // start.
    const std::uint64_t from = at - std::min(at, reach);
    std::unique_ptr<TapeProcessor> next = MakeTapeProcessor(tape_, from, setting);
    // The search covers `reach` tape frames either way, counted in output frames: at 44100 Hz that
    // is 882 at tempo 1.0 and 441 at tempo 2.0.
    const auto span = static_cast<std::size_t>(2.0 * static_cast<double>(reach) / tempo);
    carry_.assign((fade + span) * channels_, 0.0f);
    const std::size_t made = next->Render(carry_.data(), fade + span);
    // Each offset tried leaves a full crossfade within the frames made; near the tape's end, when
    // no more than that came out, only offset 0 is tried.
    const std::size_t offsets = made > fade ? made - fade + 1 : 1;
    std::size_t best = 0;
    double bestScore = -1e300;
    for (std::size_t k = 0; k < offsets; ++k) {
        double agree = 0.0;
        // The tiny start value avoids dividing by zero on silence, where every score is 0 and the
        // earliest offset wins.
        double energy = 1e-12;
        for (std::size_t i = 0; i < std::min(fade, made - std::min(made, k)); ++i) {
            const double w = (i + 0.5) / static_cast<double>(fade);
            const double weight = w * (1.0 - w);
            for (std::size_t c = 0; c < channels_; ++c) {
                const double v = carry_[(k + i) * channels_ + c];
                agree += weight * v * old_[i * channels_ + c];
                energy += weight * v * v;
            }
        }
        // Dividing by the new sound's strength keeps a passage from winning just by being loud.
        // The old sound's strength is the same for every offset, so it can be left out.
        const double score = agree / std::sqrt(energy);
        if (score > bestScore) {
            bestScore = score;
            best = k;
        }
    }
    carry_.erase(carry_.begin(), carry_.begin() + static_cast<std::ptrdiff_t>(best * channels_));
    // Cuts off the zeros beyond what was really made, so that they are not played as sound.
    carry_.resize((made - std::min(made, best)) * channels_);
    for (std::size_t i = 0; i < std::min(fade, carry_.size() / channels_); ++i) {
        const auto w = static_cast<float>((i + 0.5) / static_cast<double>(fade));
        for (std::size_t c = 0; c < channels_; ++c) {
            float& v = carry_[i * channels_ + c];
            v = v * w + old_[i * channels_ + c] * (1.0f - w);
        }
    }
    carryAt_ = 0;

    // Output frame given_ is where the new processor's frame `best` is heard.
    const double tapeAtStart =
        next->TapePosition() - static_cast<double>(made - std::min(made, best)) * tempo;
    setting_ = setting;
    current_ = std::move(next);
    if (anchors_.size() == kAnchorsKept) {
        anchors_.erase(anchors_.begin());
    }
    anchors_.push_back({given_, tapeAtStart, tempo});
}

std::size_t PlaybackRender::Render(std::span<std::uint8_t> out) {
    if (ended_ || !current_) {
        return 0;
    }
    // A change waits until the last crossfade's sound is used up; starting sooner would lose the
    // rest of `carry_`, from which the current processor carries on.
    if (pending_ && carryAt_ == carry_.size()) {
        const TempoSetting next = *pending_;
        pending_.reset();
        Crossfade(next);
    }
    const std::size_t frames = out.size() / clip_.format.blockAlign;
    const std::size_t values = frames * channels_;
    if (mix_.size() < values) {
        mix_.resize(values);
    }
    // `carryAt_` and `carried` count single values, not frames; `carry_` holds whole frames, so
    // the division by `channels_` below is exact.
    const std::size_t carried = std::min(values, carry_.size() - carryAt_);
    std::copy_n(carry_.begin() + static_cast<std::ptrdiff_t>(carryAt_), carried, mix_.begin());
    carryAt_ += carried;
    const std::size_t n =
        carried / channels_ + current_->Render(mix_.data() + carried, frames - carried / channels_);
    FloatToFrames(clip_.format, mix_.data(), n, out.data());
    Keep(out.first(n * clip_.format.blockAlign));
    given_ += n;
    // A short result means the tape has run out; from then on Render gives 0 until Start is called
    // again.
    ended_ = n < frames;
    return n;
}

double PlaybackRender::TapeAt(std::uint64_t frame) const {
    // Searched from the newest back, so that of two anchors at the same output frame the later one
    // counts.
    auto anchor = std::find_if(anchors_.rbegin(), anchors_.rend(),
                               [frame](const Anchor& a) { return a.frame <= frame; });
    if (anchor == anchors_.rend()) {
        return 0.0;
    }
    // For example, an anchor at frame 44100 with tape position 50000 and tempo 2.0 puts frame
    // 44200 at 50200.
    return anchor->tapeAtFrame + static_cast<double>(frame - anchor->frame) * anchor->tempo;
}

std::uint64_t PlaybackRender::ClipFrameAt(std::uint64_t frame) const {
    return tape_.ClipFrameAt(TapeAt(frame));
}

int PlaybackRender::PassesAt(std::uint64_t frame) const {
    return tape_.PassesAt(TapeAt(frame));
}

// `position` is in bytes given since Start, like `recentStart_`, not in frames as for TapeAt.
// Positions already dropped or not yet given yield 0.
std::size_t PlaybackRender::CutSnippet(std::uint64_t position, std::span<std::int16_t> out) const {
    if (position < recentStart_ || position - recentStart_ >= recent_.size()) {
        return 0;
    }
    // A snippet that would run past what was given so far ends there instead, so that it never
    // joins new sound to an old snippet's; at the sound's end, only what there is is cut.
    const std::uint64_t frames =
        (out.size() * std::uint64_t{clip_.format.samplesPerSec} + kSampleRate - 1) / kSampleRate;
    const std::uint64_t bytes = frames * clip_.format.blockAlign;
    std::uint64_t from = position - recentStart_;
    if (!ended_ && from + bytes > recent_.size() && recent_.size() >= bytes) {
        from = recent_.size() - bytes;
    }
    return CutAnalysisSnippet(recent_, clip_.format, static_cast<std::size_t>(from), out);
}

void PlaybackRender::Keep(std::span<const std::uint8_t> bytes) {
    recent_.insert(recent_.end(), bytes.begin(), bytes.end());
    const std::size_t second = std::size_t{clip_.format.samplesPerSec} * clip_.format.blockAlign;
    // Trimming from over two seconds to one, rather than on every call, moves the remaining bytes
    // only about once a second.
    if (recent_.size() > kRecentSeconds * second) {
        const std::size_t drop = recent_.size() - (kRecentSeconds - 1) * second;
        const std::size_t frameDrop = drop / clip_.format.blockAlign * clip_.format.blockAlign;
        recent_.erase(recent_.begin(), recent_.begin() + static_cast<std::ptrdiff_t>(frameDrop));
        // Has to grow by exactly what was erased, or CutSnippet would cut from the wrong place.
        recentStart_ += frameDrop;
    }
}

}  // namespace tonvara
