#pragma once
// In-memory metronome values that the settings load and the metronome dialog changes; the
// audio engine keeps the program's one set beside its metronome engine.

namespace tonvara {

inline constexpr int kFullMetronomeVolume = 100;

struct MetronomeOptions {
    int tempo = 120;  // beats per minute, 30..300
    int meter = 0;    // meter index 0..6
    // Percent of the click's own level, 0..100: at 100 the click sounds as recorded.
    int volumePercent = kFullMetronomeVolume;
};

}  // namespace tonvara
