#pragma once
// The parameter dialog's hooks on the program's audio: the recording store resized for a new
// record time, capture moved to another input, a level set in the level dialog kept, and the
// input heard and its level shown there.
// (A4 and the analysis mode go to the player's setup, which the engine follows.) UI thread only.

#include "app/core/app_context.h"
#include "audio/audio_options.h"
#include "audio/engine_control.h"
#include "audio/recording_store.h"
#include "audio/sample_intake.h"
#include "ui/tools/parameter_dialog.h"

namespace tonvara {

// The parts of the audio engine the parameter dialog's hooks act on.
struct ParameterAudio {
    RecordingStore& store;        // resized for a new record time
    const AudioOptions& options;  // the input heard
    const SampleIntake& intake;   // how loud it is
    EngineControl& control;       // capture moved to another input
};

// Hooks acting on `audio` and keeping levels in context's settings; both must outlive them.
ParameterHooks EngineParameterHooks(ParameterAudio audio, AppContext& context);

}  // namespace tonvara
