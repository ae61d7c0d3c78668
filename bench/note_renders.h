#pragma once
// Melodies with known notes for measuring the note model: random scale tunes of an erhu's or a
// zhonghu's range with repeats after bow changes, legato finger changes, slides, vibrato,
// silences and background noise.

#include <cstdint>
#include <random>
#include <vector>

#include "tests/support/test_signals.h"

namespace tonvara::test {

struct GeneratedMelody {
    MelodyTake take;
};

GeneratedMelody RandomMelody(std::mt19937& random);

}  // namespace tonvara::test
