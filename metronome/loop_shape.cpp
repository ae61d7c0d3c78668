#include "metronome/loop_shape.h"

#include <algorithm>

#include "metronome/meter_table.h"

namespace tonvara {
namespace {

// Samples in one minute at 44100 Hz.
constexpr int kSamplesPerMinute = 2646000;

}  // namespace

LoopShape LoopShapeFor(int tempo, int meter) {
    LoopShape shape{};
    shape.tempo = std::clamp(tempo, kMinTempo, kMaxTempo);
    shape.meter = std::clamp(meter, 0, kMeterCount - 1);
    shape.samplesPerBeat = kSamplesPerMinute / shape.tempo;
    shape.beatsPerBar = kMeterTable[shape.meter].beatsPerBar;
    const int bar = shape.beatsPerBar * shape.samplesPerBeat;
    // At most 88200 samples a beat and six beats a bar: one bar always fits.
    shape.bars = kLoopCapacity / bar;
    shape.length = shape.bars * bar;
    return shape;
}

}  // namespace tonvara
