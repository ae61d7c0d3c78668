#pragma once
// The pitch the analysis worker reports after each pass.

#include <array>
#include <cstddef>

#include "analysis/analysis_mode.h"

namespace tonvara {

inline constexpr std::size_t kPitchHistoryLength = 20;
// A block's level is told in parts of 512 samples (11.6 ms), 16 to the block, and the
// precision analysis's pitch in 13 frames of 2048 samples, 512 apart, the first starting with
// the block (so frame m is centred on sample 512 m + 1024 of it).
inline constexpr std::size_t kLevelParts = 16;
inline constexpr std::size_t kLevelPartSamples = 512;
inline constexpr std::size_t kPitchFrames = 13;
inline constexpr std::size_t kPitchFrameHop = 512;
inline constexpr std::size_t kPitchFrameCentre = 1024;
// The level of a part without sound, and the lowest any part reads.
inline constexpr float kSilentLevelDb = -120.0f;
// The note index of a reading that heard no note.
inline constexpr int kNoNote = -1;

struct PitchReading {
    // Fundamentals of the last 20 passes in Hz, oldest first; entry 19 is the current one.
    // 0 for a pass that heard no note.
    std::array<double, kPitchHistoryLength> history{};
    // Deviation of the current reading from its reference note, in cents (positive = sharp).
    double deviationCents = 0.0;
    // Note index nearest to the current fundamental (48 = A4); may lie outside 0..87.
    int noteIndex = 48;
    // False when there is nothing to show: the pass heard no note (precision analysis), or
    // nothing at all was heard (capture has lost its sound server). The fundamental is then 0,
    // the note kNoNote and the deviation 0.
    bool hasPitch = true;
    // The current note's vibrato (precision analysis), 0 and 0 when it has none: its rate and
    // its width in cents either side of the centre, which is the reading.
    double vibratoRateHz = 0.0;
    double vibratoWidthCents = 0.0;
    // Once a held vibrato note has shown a whole cycle: the note's mean pitch over its last
    // cycle, in cents from the reference note like the deviation. The deviation is the window's
    // own mean, which leans toward the part of a slow cycle the window caught.
    bool hasVibratoCentre = false;
    double vibratoCentreCents = 0.0;
    // The block's level part by part, in dB of full scale (every analysis): its sound as the
    // analysis heard it (a drone taken out), and the same after a first difference, which weighs
    // each partial by its frequency, so a bow's noise or a new attack stands out of a held tone.
    // Notes are told apart by them where the pitch alone cannot (a bow change on one pitch).
    std::array<float, kLevelParts> levelDb{};
    std::array<float, kLevelParts> brightDb{};
    // The precision analysis's fundamental in each frame of the block, in Hz; 0 for a frame it
    // left out (silent, or another note than the block's) and in every frame of a block
    // without a note.
    std::array<double, kPitchFrames> frameHz{};
    // The analysis that made this reading.
    AnalysisMode mode = AnalysisMode::Classic;
    // The window held the program's own sound, not the player's: a tone it sounded (a
    // reference tone, scale training's guide tone, a note clicked on the graph, the loop
    // recording or open string played back) or its drone alone. Shown as any reading is; the
    // practice model leaves it out.
    bool heardOwnSound = false;

    double Current() const { return history.back(); }
};

}  // namespace tonvara
