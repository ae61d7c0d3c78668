/*
 * Sets the recording level remembered for the opened source, or for the mixer's default source
 * when openedSource is empty; without a remembered level the mixer keeps its own.
 */
#include "app/core/remembered_level.h"

#include <memory>
#include <optional>

#include "platform/capture_mixer.h"

namespace tonvara {

void ApplyRememberedLevel(const Settings& settings, AudioDeviceFactory& devices,
                          const std::string& openedSource) {
    const std::unique_ptr<CaptureMixer> mixer = devices.CreateMixer();
    const std::string source = openedSource.empty() ? mixer->DefaultSourceName() : openedSource;
    if (const std::optional<std::uint32_t> level = settings.RememberedMicLevel(source)) {
        mixer->SetLevelOfSource(source, *level);
    }
}

}  // namespace tonvara
