#pragma once
// In-memory metronome values that the settings load and the metronome dialog changes; the
// audio engine keeps the program's one set beside its metronome engine.

namespace tonvara {

struct MetronomeOptions {
    int tempo = 120;  // beats per minute, 30..300
    int meter = 0;    // meter index 0..6
};

}  // namespace tonvara
