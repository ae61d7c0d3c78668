#include "note_renders.h"

#include <cmath>

#include "music/note_table.h"

namespace tonvara::test {
namespace {

constexpr int kD4 = 41, kG3 = 34;
constexpr int kMajor[] = {0, 2, 4, 5, 7, 9, 11};

double Uniform(std::mt19937& random, double low, double high) {
    return std::uniform_real_distribution<double>(low, high)(random);
}

bool Chance(std::mt19937& random, double p) {
    return Uniform(random, 0.0, 1.0) < p;
}

// A note of D major within about an octave and a half above `lowest`.
int ScaleNote(std::mt19937& random, int lowest) {
    const int step = std::uniform_int_distribution<int>(0, 11)(random);
    return lowest + 12 * (step / 7) + kMajor[step % 7];
}

}  // namespace

GeneratedMelody RandomMelody(std::mt19937& random) {
    const int lowest = Chance(random, 0.5) ? kD4 : kG3;
    const int count = std::uniform_int_distribution<int>(12, 20)(random);
    std::vector<MelodyNote> melody;
    int previous = ScaleNote(random, lowest);
    for (int n = 0; n < count; ++n) {
        MelodyNote note;
        int index = ScaleNote(random, lowest);
        const double kind = Uniform(random, 0.0, 1.0);
        if (n > 0 && kind < 0.3) {
            index = previous;  // the same note again after a bow change
            note.gapSeconds = Uniform(random, 0.08, 0.3);
            note.dipDb = Uniform(random, 15.0, 30.0);
        } else if (n > 0 && kind < 0.55) {
            note.gapSeconds = Uniform(random, 0.08, 0.3);
            note.dipDb = Uniform(random, 15.0, 30.0);
        } else if (n > 0 && kind < 0.8) {
            // A finger change: the bow goes on.
        } else if (n > 0 && kind < 0.9) {
            const int semitones = std::uniform_int_distribution<int>(1, 5)(random);
            index = previous + (Chance(random, 0.5) ? semitones : -semitones);
            note.slideSeconds = Uniform(random, 0.1, 0.3);
        } else if (n > 0) {
            note.gapSeconds = Uniform(random, 0.3, 0.8);
        }
        if (index == previous && note.gapSeconds <= 0.0 && n > 0)
            index = previous + 2;
        const double detune = Uniform(random, -15.0, 15.0);
        note.hz = index == previous && n > 0
                      ? melody.back().hz
                      : EqualTemperedFrequency(440.0, index) * std::exp2(detune / 1200.0);
        note.seconds = Uniform(random, 0.4, 1.2) + note.slideSeconds;
        if (note.slideSeconds > 0.0)
            note.slideFromHz = melody.back().hz;
        if (Chance(random, 0.4)) {
            note.vibratoHz = Uniform(random, 4.0, 7.0);
            note.vibratoCents = Uniform(random, 10.0, 50.0);
            note.seconds = std::max(note.seconds, note.slideSeconds + 0.6);
        }
        note.level = Uniform(random, 0.6, 1.0);
        melody.push_back(note);
        previous = index;
    }
    const double amplitude = Uniform(random, 3000.0, 12000.0);
    const double noise =
        Chance(random, 0.2) ? amplitude * std::pow(10.0, -Uniform(random, 30.0, 45.0) / 20.0) : 0.0;
    const double h2 = Uniform(random, 0.3, 1.0), h3 = Uniform(random, 0.2, 0.8),
                 h4 = Uniform(random, 0.1, 0.6), h5 = Uniform(random, 0.05, 0.4);
    return {PlayMelody(melody, {1.0, h2, h3, h4, h5, 0.1}, amplitude, 0.3, 0.3, noise,
                       static_cast<unsigned>(random()))};
}

}  // namespace tonvara::test
