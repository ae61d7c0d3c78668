#pragma once
// Bowed-string notes rendered from a General MIDI sound font with fluidsynth, and the pitch
// each analysis block should read, taken from a careful offline tracker.
//
// The sound font's samples carry their own vibrato, bow noise and small detuning, so the
// note asked for is only the tracker's anchor: the truth of a block is the time-weighted mean
// of the fundamental over it, followed in short frames (2048 samples, every 128) by a harmonic
// sum over a finely interpolated spectrum, searched within 60 cents of the note asked for.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tonvara::test {

struct BowedNote {
    int program;   // General MIDI program, from 0 (40 violin, 41 viola, 42 cello, ...)
    int midiNote;  // 55 = G3
    double detuneCents;
};

inline constexpr double kBowedLeadSeconds = 0.25;  // of silence before each note
inline constexpr double kBowedHeldSeconds = 2.5;
inline constexpr double kBowedTakeSeconds = 3.75;  // lead, note and its release

struct BowedRender {
    std::vector<std::int16_t> samples;
    // Per whole block of 8192 samples: the truth in Hz; 0 where nothing sounds; -1 where the
    // block holds the attack, a release or the note's edge and may read either.
    std::vector<double> blockHz;
};

// The offline tracker the truth is taken with: the fundamental of a frame of 2048 samples (a Hann
// window, zero-padded to 32768), where the sum of its first six harmonics' power peaks, searched
// in quarter cents within 60 cents of an anchor.
class FundamentalTracker {
  public:
    FundamentalTracker();
    ~FundamentalTracker();
    // Of the frame starting at `start` of `signal`, or 0 when it is silent.
    double Fundamental(const std::vector<double>& signal, std::size_t start, double anchorHz);

  private:
    struct Arrays;
    std::unique_ptr<Arrays> arrays_;
};

// The sound font the renders need, when it and fluidsynth are installed.
std::optional<std::string> BowedSoundFont();

// Renders the notes, each with its own lead of silence, in one run of fluidsynth in `workDir`
// (starting the synthesiser costs more than rendering a note); nothing when fluidsynth fails.
std::optional<std::vector<BowedRender>> RenderBowed(const std::vector<BowedNote>& notes,
                                                    const std::string& soundFont,
                                                    const std::string& workDir);

}  // namespace tonvara::test
