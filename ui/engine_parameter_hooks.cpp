/*
 * Binds parameter hooks to a running engine, so that their user can read and change settings
 * without knowing the engine's parts. The hooks hold the engine by reference, so it must outlive
 * them and their copies.
 */
#include "ui/engine_parameter_hooks.h"

#include <string>
#include <utility>

#include "app/settings.h"
#include "app/texts.h"

namespace tonvara {

ParameterHooks EngineParameterHooks(AudioEngine& engine, std::function<void()> scaleChanged) {
    ParameterHooks hooks;
    hooks.readA4 = [&engine] { return engine.Doreme().FreqOfA4(); };
    hooks.applyA4 = [&engine, scaleChanged = std::move(scaleChanged)](double hz) {
        // The new pitch is stored before the callback runs, so a redraw there reads the new value;
        // an empty callback is skipped.
        engine.Doreme().SetFreqOfA4(hz);
        if (scaleChanged) {
            scaleChanged();
        }
    };
    hooks.resizeStore = [&engine] {
        engine.Store().ResizeStoreForRecordTime(
            std::string(Text(TextId::NotEnoughMemoryForRecording)));
    };
    hooks.selectInput = [&engine](const std::string& sourceName) {
        engine.SelectInput(sourceName);
    };
    hooks.readPrecision = [&engine] { return engine.Analyzer().Mode() == AnalysisMode::Precision; };
    hooks.applyPrecision = [&engine](bool precision) {
        ApplyAnalysisMode(engine.Analyzer(),
                          precision ? AnalysisMode::Precision : AnalysisMode::Classic);
    };
    return hooks;
}

}  // namespace tonvara
