#include "app/core/display_check.h"

#include <cstdlib>

namespace tonvara {

bool DisplayAvailable(const EnvironmentReader& env) {
    const std::string platform = env("QT_QPA_PLATFORM");
    // "xcb", "wayland", "wayland-egl", "xcb:..." and an empty value all need a display server.
    const bool needsDisplay =
        platform.empty() || platform.starts_with("xcb") || platform.starts_with("wayland");
    if (!needsDisplay) {
        return true;
    }
    return !env("DISPLAY").empty() || !env("WAYLAND_DISPLAY").empty();
}

bool DisplayAvailable() {
    return DisplayAvailable([](const char* name) {
        const char* value = std::getenv(name);
        return std::string(value != nullptr ? value : "");
    });
}

}  // namespace tonvara
