#pragma once
// The level of the sound part by part (512 samples, 11.6 ms), gathered from the passes' readings,
// and what the notes are told apart by in it: where sound rose out of its background, where it
// fell back, and where a held sound was articulated anew (a dip and a rise, or a jump of its
// high-frequency content while the level holds; see notes/note_rules.h). Overlapping windows
// tell the same parts again; each part is taken once. Keeps the last few seconds; a reading made
// by hand, without levels, adds nothing, and then nothing is found.

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "analysis/pitch_reading.h"

namespace tonvara {

// A bow change or the like: where the level began to fall (the note before ends there) and where
// the new note's sound rose.
struct Rearticulation {
    double endSeconds = 0.0;
    double onsetSeconds = 0.0;
};

// Whether a reading carries levels at all (one made by hand leaves them all 0 dB, which no
// sound measures in both).
bool HasLevels(const PitchReading& reading);

class LevelTrack {
  public:
    // The parts of the window starting at `windowStartSeconds`.
    void Add(double windowStartSeconds, const PitchReading& reading);
    // The earliest re-articulation found whose onset lies before `seconds`, taken out.
    std::optional<Rearticulation> TakeBefore(double seconds);
    // Where the sound rose out of its background last, looking from `latest` back to `earliest`;
    // none when the level did not rise clearly there.
    std::optional<double> RiseBetween(double earliest, double latest) const;
    // Where the sound heard at `from` fell back toward its background, looking up to `latest`;
    // none when it held.
    std::optional<double> FallBetween(double from, double latest) const;
    // Where between `from` and `to` the sound changed most at once: its level or its balance of
    // high and low partials (which follows its pitch) stepping from one value to another; none
    // when nothing stepped by kLeastChangeDb.
    std::optional<double> ChangeBetween(double from, double to) const;
    static constexpr double kLeastChangeDb = 0.5;
    // Forgets everything (a gap in the passes).
    void Forget();

  private:
    struct Part {
        std::int64_t index;  // of the sound's parts, the first from 0
        float levelDb;
        float brightDb;
    };
    void Step(const Part& part);
    const Part* At(std::int64_t index) const;
    static double Seconds(std::int64_t index);
    static std::int64_t IndexAt(double seconds);

    static constexpr std::int64_t kKept = 512;  // 5.9 s of parts
    std::array<Part, kKept> parts_{};           // part i at i % kKept
    std::int64_t first_ = 0;                    // the oldest part kept
    std::int64_t next_ = 0;                     // the first part not yet taken
    std::vector<Rearticulation> found_;
    // The dip being followed: where it began to fall, its lowest part.
    bool inDip_ = false;
    std::int64_t dipFrom_ = 0, dipLowest_ = 0;
    float dipReference_ = 0.0f;     // the note's level before it
    std::int64_t quietUntil_ = -1;  // no new onset is looked for before this part
};

}  // namespace tonvara
