/*
 * Sets the level of a capture source chosen by name. The name's position in sourceNames_ picks the
 * id, so both lists must keep the same order.
 */
#include "platform/capture_mixer.h"

#include <algorithm>

namespace tonvara {

bool CaptureMixer::SetLevelOfSource(const std::string& sourceName, std::uint32_t value) {
    EnumerateCaptureMixers();
    const auto found = std::find(sourceNames_.begin(), sourceNames_.end(), sourceName);
    if (sourceName.empty() || found == sourceNames_.end()) {
        return false;
    }
    return SetRecordingLevel(value, ids_[static_cast<std::size_t>(found - sourceNames_.begin())]);
}

}  // namespace tonvara
