/*
 * Builds the callbacks through which a dialog reads and changes the audio engine and the settings.
 * Nothing happens here beyond filling the struct; each lambda acts only when it is called.
 */
#include "ui/engine_parameter_hooks.h"

#include <string>
#include <utility>

#include "app/settings.h"
#include "app/texts.h"

namespace tonvara {

ParameterHooks EngineParameterHooks(AudioEngine& engine, AppContext& context,
                                    std::function<void()> scaleChanged) {
    ParameterHooks hooks;
    hooks.readA4 = [&engine] { return engine.Reference().FreqOfA4(); };
    hooks.applyA4 = [&engine, scaleChanged = std::move(scaleChanged)](double hz) {
        engine.Reference().SetFreqOfA4(hz);
        // An empty std::function throws when called, so the check lets a caller pass none. The new
        // A4 is set first, so the callback already finds it.
        if (scaleChanged) {
            scaleChanged();
        }
    };
    hooks.resizeStore = [&engine, &context] {
        // The language is read when the hook runs, so the message follows the language in force
        // then.
        engine.Store().ResizeStoreForRecordTime(
            std::string(Text(TextId::NotEnoughMemoryForRecording, context.language)),
            context.messages);
    };
    hooks.selectInput = [&engine](const std::string& sourceName) {
        engine.SelectInput(sourceName);
    };
    hooks.rememberLevel = [&context](const std::string& sourceName, std::uint32_t level) {
        context.settings.RememberMicLevel(sourceName, level);
    };
    hooks.readPrecision = [&engine] { return engine.Analyzer().Mode() == AnalysisMode::Precision; };
    hooks.applyPrecision = [&engine, &context](bool precision) {
        ApplyAnalysisMode(engine.Analyzer(),
                          precision ? AnalysisMode::Precision : AnalysisMode::Classic,
                          context.settings);
    };
    // runMicVolume stays unset here, which selects its default.
    return hooks;
}

}  // namespace tonvara
