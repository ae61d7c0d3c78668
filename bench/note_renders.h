#pragma once
// Melodies with known notes for measuring the note model: random scale tunes of an erhu's or a
// zhonghu's range with repeats after bow changes, legato finger changes, slides, vibrato,
// silences and background noise; generated, or rendered from a General MIDI sound font by
// fluidsynth (violin, viola, fiddle: a held key bent to each note of a legato phrase, the bend
// ramped for a slide and swung for a vibrato, the expression dipped for a bow change), their
// held pitch measured on the render itself.

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "tests/support/test_signals.h"

namespace tonvara::test {

struct GeneratedMelody {
    MelodyTake take;
};

GeneratedMelody RandomMelody(std::mt19937& random);

struct RenderedMelody {
    std::vector<std::int16_t> samples;
    std::vector<KnownNote> notes;
};

// `count` tunes rendered by fluidsynth from `soundFont` (empty: FluidR3) in `workDir` (a render
// found there of the same tune is taken as it is); none when fluidsynth or the sound font is
// missing.
std::optional<std::vector<RenderedMelody>> RenderMelodies(int count, std::mt19937& random,
                                                          const std::string& workDir,
                                                          const std::string& soundFont = {});

}  // namespace tonvara::test
