#pragma once
// How a tempo and a meter lay out the metronome's loop: whole bars of whole beats, as many as
// fit in twelve seconds at 44100 Hz.

namespace tonvara {

inline constexpr int kMinTempo = 30;
inline constexpr int kMaxTempo = 300;
// Twelve seconds of mono samples at 44100 Hz.
inline constexpr int kLoopCapacity = 529200;

struct LoopShape {
    int tempo;  // the tempo brought into kMinTempo..kMaxTempo
    int meter;  // the meter brought into the rows of the meter table
    int samplesPerBeat;
    int beatsPerBar;
    int bars;
    int length;  // bars * beatsPerBar * samplesPerBeat, never above kLoopCapacity
};

// The layout for any tempo and meter index; values out of range are brought to the nearest end.
LoopShape LoopShapeFor(int tempo, int meter);

}  // namespace tonvara
