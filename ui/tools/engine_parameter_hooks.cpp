#include "ui/engine_parameter_hooks.h"

#include <string>

#include "app/settings.h"
#include "app/texts.h"

namespace tonvara {

ParameterHooks EngineParameterHooks(RecordingStore& store, EngineControl& control,
                                    AppContext& context) {
    ParameterHooks hooks;
    hooks.resizeStore = [&store, &context] {
        store.ResizeStoreForRecordTime(
            std::string(Text(TextId::NotEnoughMemoryForRecording, context.language)),
            context.messages);
    };
    hooks.selectInput = [&control](const std::string& sourceName) {
        control.SelectInput(sourceName);
    };
    hooks.rememberLevel = [&context](const std::string& sourceName, std::uint32_t level) {
        context.settings.RememberMicLevel(sourceName, level);
    };
    return hooks;
}

}  // namespace tonvara
