/*
 * Builds the parameter dialog's callbacks as lambdas over the audio engine's parts and the
 * application context. Nothing runs here; each callback reads or changes the live objects when
 * called, and runMicVolume stays empty.
 */
#include "ui/tools/engine_parameter_hooks.h"

#include <string>

#include "app/core/settings.h"
#include "app/texts/texts.h"

namespace tonvara {

ParameterHooks EngineParameterHooks(ParameterAudio audio, AppContext& context) {
    ParameterHooks hooks;
    // Copying audio copies only its references. The language is read at the call, so the message
    // follows a later change.
    hooks.resizeStore = [audio, &context] {
        audio.store.ResizeStoreForRecordTime(
            std::string(Text(TextId::NotEnoughMemoryForRecording, context.language)),
            context.messages);
    };
    hooks.selectInput = [audio](const std::string& sourceName) {
        audio.control.SelectInput(sourceName);
    };
    hooks.rememberLevel = [&context](const std::string& sourceName, std::uint32_t level) {
        context.settings.RememberMicLevel(sourceName, level);
    };
    hooks.heardInput = [audio] { return audio.options.inputDevice; };
    hooks.heardPeak = [audio] { return audio.intake.RecentPeak(); };
    return hooks;
}

}  // namespace tonvara
