#pragma once
// The sound the practice playback reads, in the clip's own time: the clip's frames from where
// playing began, as floats (player/pcm_samples.h), with the A–B loop laid out in it. Tape frame
// 0 is the frame playing began at; every frame can be read again, so a tempo change can start a
// new processor where the old one is heard.
//
// The loop: where the tape reaches B it goes on from A. The seam is a 10 ms crossfade from the
// sound after B into the sound after A, where A may move by up to 5 ms either way to where the two
// agree best, so that there is neither a gap nor a click. With a pause between passes the sound
// fades out over 10 ms after B, the pause is silent, and A fades in over 10 ms. After the passes
// asked for, the tape plays on past B.
//
// The tape is laid out lazily, a segment at a time, as it is read: a change of the loop applies
// from the furthest frame read on. A loop switched on while the tape is already past B jumps to
// A there, with the same seam.
// Plain C++; the playback thread.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

#include "player/loop_span.h"
#include "player/pcm_clip.h"

namespace tonvara {

class ClipTape {
  public:
    // `clip` must outlive the tape and not change while it is read; its format must have a
    // float conversion.
    explicit ClipTape(const PcmClip& clip);

    // Tape frame 0 becomes clip frame `clipFrame`, with `passesDone` passes of the loop heard.
    void Restart(std::uint64_t clipFrame, int passesDone = 0);
    // The loop from the furthest frame read on. A loop whose A or B moved counts its passes
    // anew.
    void SetLoop(const LoopSpan& loop);
    const LoopSpan& Loop() const { return loop_; }

    // Tape frames [t, t + frames) into out (frames * channels values); returns the frames
    // read, fewer only where the sound ends. t may lie anywhere from a few seconds before the
    // furthest frame read.
    std::size_t Read(std::uint64_t t, float* out, std::size_t frames);
    // The clip frame heard at tape position t (t may lie between frames); during a pause
    // between passes, A.
    std::uint64_t ClipFrameAt(double t) const;
    // The passes of the loop heard by tape position t.
    int PassesAt(double t) const;

    int Channels() const { return clip_.format.channels; }
    std::uint32_t Rate() const { return clip_.format.samplesPerSec; }

  private:
    struct Segment {
        enum class Kind { kPlay, kJoin, kFadeOut, kSilence, kFadeIn } kind;
        std::uint64_t start;   // tape frame
        std::uint64_t length;  // frames
        std::uint64_t from;    // clip frame: played from, faded out from, faded in from
        std::uint64_t to;      // a join's clip frame faded in from
        int passes;            // passes heard when this segment starts

        std::uint64_t End() const { return start + length; }
    };

    // Lays out the next segment after the last; false where the sound ends.
    bool Extend();
    // Lays out the seam from clip frame `from` back to the loop's start.
    void JoinToStart(std::uint64_t from);
    // The frame near A where the sound agrees best with the sound at `from`.
    std::uint64_t BestJoin(std::uint64_t from) const;
    void Append(Segment::Kind kind, std::uint64_t length, std::uint64_t from, std::uint64_t to = 0);
    const Segment* At(double t) const;
    // Adds one frame of the clip, scaled by gain, to out (channels values); nothing past its
    // end.
    void AddFrame(std::uint64_t frame, float gain, float* out);
    void Produce(const Segment& segment, std::uint64_t offset, std::size_t frames, float* out);
    // Whether the loop as set can be played: long enough for its seam.
    bool Loops() const;
    void Forget();

    const PcmClip& clip_;
    const std::uint64_t clipFrames_;
    const std::size_t seam_;
    const std::size_t reach_;  // how far A may move for a seam
    LoopSpan loop_;
    std::deque<Segment> segments_;
    std::uint64_t cursor_ = 0;    // the clip frame the next played segment starts at
    int passes_ = 0;              // passes heard at the end of the last segment
    bool passesDone_ = false;     // every pass asked for is heard: the tape goes on past B
    std::uint64_t readHead_ = 0;  // the furthest tape frame read
    std::vector<float> frame_;    // one frame, decoded
};

}  // namespace tonvara
