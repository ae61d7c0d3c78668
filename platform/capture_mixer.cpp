#include "platform/capture_mixer.h"

namespace tonvara {

void CaptureMixer::ApplyStartupLevel() {
    EnumerateCaptureMixers();
    for (const std::uint32_t id : ids_) {
        SetRecordingLevel(kStartupRecordingLevel, id);
    }
}

}  // namespace tonvara
