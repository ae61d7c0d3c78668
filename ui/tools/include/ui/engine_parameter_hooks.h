#pragma once
// The parameter dialog's hooks on the program's audio engine: A4 published to the analysis as a
// whole new note table at every step, the analysis mode switched at once, the recording store
// resized for a new record time, and capture moved to another input. UI thread only.

#include <functional>

#include "app/app_context.h"
#include "audio/audio_engine.h"
#include "ui/parameter_dialog.h"

namespace tonvara {

// Hooks acting on `engine` and keeping the analysis mode in context's settings; both must outlive
// them. `scaleChanged` runs after every A4 step, as the graph's scale follows the reference at
// once, even if the dialog is then cancelled.
ParameterHooks EngineParameterHooks(AudioEngine& engine, AppContext& context,
                                    std::function<void()> scaleChanged);

}  // namespace tonvara
