#pragma once
// The sound the player sends to the device, chunk by chunk, in the clip's own format: the clip
// from where playing began, at the tempo and transposition asked for. A change of setting while
// playing starts a new processor about where the old one is heard, lines its sound up with the
// old one's (within 10 ms either way, where the two agree best, so that a tone does not cancel
// itself) and crossfades the two over 20 ms: it is heard without a click or a gap. A change
// asked for before that crossfade has been given follows after it. It keeps which clip frame each
// frame it gave came from (the position shown stays in the file's own time) and the last two
// seconds it gave (what the tuner reads is what sounds). Plain C++; the playback thread.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "player/clip_tape.h"
#include "player/loop_span.h"
#include "player/pcm_clip.h"
#include "player/tape_processor.h"
#include "player/tempo_setting.h"

namespace tonvara {

class PlaybackRender {
  public:
    // `clip` must outlive the render and not change while it plays; its format must have a
    // float conversion (player/pcm_samples.h).
    explicit PlaybackRender(const PcmClip& clip);

    // Output frame 0 is clip frame `clipFrame`, played with `setting`, `passesDone` passes of
    // the loop heard; forgets what was given.
    void Start(std::uint64_t clipFrame, TempoSetting setting, int passesDone = 0);
    // The A–B loop from the furthest sound made on (see ClipTape); also for the next Start.
    void SetLoop(const LoopSpan& loop) { tape_.SetLoop(loop); }
    // From the next frame given on, crossfaded.
    void SetTempo(TempoSetting setting);
    TempoSetting Tempo() const { return pending_.value_or(setting_); }

    // Whole frames into out (at most out.size() / block align); returns the frames given,
    // fewer only where the sound ends.
    std::size_t Render(std::span<std::uint8_t> out);
    bool Ended() const { return ended_; }

    // The clip frame heard at output frame `frame` (counted from Start), and the passes of the
    // loop heard by then.
    std::uint64_t ClipFrameAt(std::uint64_t frame) const;
    int PassesAt(std::uint64_t frame) const;
    // Fills `out` with the analysis format's samples from output byte `position` on (see
    // CutAnalysisSnippet), from what was given in the last two seconds; returns the entries
    // filled (0 if `position` is older than that).
    std::size_t CutSnippet(std::uint64_t position, std::span<std::int16_t> out) const;

  private:
    // Where a processor's output starts: from output frame `frame` on, the tape position heard
    // moves on from tapeAtFrame by `tempo` tape frames per output frame.
    struct Anchor {
        std::uint64_t frame = 0;
        double tapeAtFrame = 0.0;
        double tempo = 1.0;
    };
    // Puts the crossfade from the current processor to a new one for `setting` into carry_.
    void Crossfade(TempoSetting setting);
    void Keep(std::span<const std::uint8_t> bytes);
    // The tape position heard at output frame `frame`.
    double TapeAt(std::uint64_t frame) const;

    const PcmClip& clip_;
    const std::size_t channels_;
    const std::size_t crossfadeFrames_;
    ClipTape tape_;
    TempoSetting setting_;
    std::optional<TempoSetting> pending_;
    std::unique_ptr<TapeProcessor> current_;
    // Frames made ahead at a change (the crossfade and what the new processor gave beyond it),
    // given before anything more of current_; carryAt_ frames of them are given already.
    std::vector<float> carry_;
    std::size_t carryAt_ = 0;
    std::vector<Anchor> anchors_;  // the last few, oldest first
    std::uint64_t given_ = 0;
    bool ended_ = false;
    std::vector<float> mix_;
    std::vector<float> old_;
    std::vector<std::uint8_t> recent_;  // output bytes from recentStart_ on
    std::uint64_t recentStart_ = 0;
};

}  // namespace tonvara
