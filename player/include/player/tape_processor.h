#pragma once
// What turns the tape (player/clip_tape.h) into the sound played: the tape as it is, or
// SoundTouch's time stretch at another tempo with the pitch kept, and its transposition.
// A processor has one setting for life; a change of setting starts a new one where the old one
// is heard, and the two are crossfaded (player/playback_render.h).
// Plain C++; the playback thread.

#include <cstddef>
#include <cstdint>
#include <memory>

#include "player/clip_tape.h"
#include "player/tempo_setting.h"

namespace tonvara {

class TapeProcessor {
  public:
    virtual ~TapeProcessor() = default;
    // Up to `frames` frames into out (frames * channels values); fewer only once the tape has
    // ended and everything is out.
    virtual std::size_t Render(float* out, std::size_t frames) = 0;
    // The tape position of the next frame Render gives. Through the time stretch this follows
    // the tempo on average; the stretch itself moves the sound back and forth around it by up
    // to half its splicing period (about 20 ms at half tempo).
    virtual double TapePosition() const = 0;
};

// A processor for `setting` reading `tape` (which must outlive it) from tape frame `start`.
std::unique_ptr<TapeProcessor> MakeTapeProcessor(ClipTape& tape, std::uint64_t start,
                                                 TempoSetting setting);

}  // namespace tonvara
