#pragma once
// The parameter dialog's hooks on the program's audio: the recording store resized for a new
// record time, capture moved to another input, and a level set in the level dialog kept.
// (A4 and the analysis mode go to the player's setup, which the engine follows.) UI thread only.

#include "app/app_context.h"
#include "audio/engine_control.h"
#include "audio/recording_store.h"
#include "ui/parameter_dialog.h"

namespace tonvara {

// Hooks acting on `store` and `control` and keeping levels in context's settings; all must
// outlive them.
ParameterHooks EngineParameterHooks(RecordingStore& store, EngineControl& control,
                                    AppContext& context);

}  // namespace tonvara
