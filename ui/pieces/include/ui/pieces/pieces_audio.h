#pragma once
// The parts of the audio engine the Pieces window hears and sounds. Each outlives the window.

#include "analysis/pass_bus.h"
#include "audio/capture_clock.h"
#include "audio/drone_control.h"
#include "audio/tone_player.h"
#include "metronome/metronome_engine.h"
#include "platform/audio_device.h"

namespace tonvara {

struct PiecesAudio {
    PassBus& passes;             // the tuner's: the notes played
    TonePlayer& tones;           // the guide tone
    MetronomeEngine& metronome;  // the count-in and the beat, borrowed for a run
    NoticeExecutor uiLoop;       // where the metronome's device notices run
    DroneControl& drone;
    const CaptureClock& captureClock;  // when the sound reaching the microphone is heard
};

}  // namespace tonvara
