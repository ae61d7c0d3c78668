#pragma once
// Whether the windowed program can start: Qt's default platforms need an X11 or Wayland
// display, and without one Qt aborts with a backtrace instead of a message.

#include <functional>
#include <string>

namespace tonvara {

// Reads an environment variable; an unset variable reads as empty.
using EnvironmentReader = std::function<std::string(const char* name)>;

// True when DISPLAY or WAYLAND_DISPLAY is set, or QT_QPA_PLATFORM names a platform that
// needs no display (offscreen, minimal, vnc, ...).
bool DisplayAvailable(const EnvironmentReader& env);
// The same over the process environment.
bool DisplayAvailable();

// The one line printed when no display is available.
inline constexpr char kNoDisplayMessage[] =
    "tonvara: no display available; for a terminal tuner use --listen, to analyse a recording "
    "use --analyze FILE";

}  // namespace tonvara
