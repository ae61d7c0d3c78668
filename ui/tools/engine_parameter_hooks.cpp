#include "ui/engine_parameter_hooks.h"

#include <string>

#include "app/settings.h"
#include "app/texts.h"

namespace tonvara {

ParameterHooks EngineParameterHooks(AudioEngine& engine, AppContext& context) {
    ParameterHooks hooks;
    hooks.resizeStore = [&engine, &context] {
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
    hooks.heardInput = [&engine] { return engine.Options().inputDevice; };
    hooks.heardPeak = [&engine] { return engine.InputPeak(); };
    return hooks;
}

}  // namespace tonvara
