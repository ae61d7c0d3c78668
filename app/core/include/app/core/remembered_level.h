#pragma once
// A level the user set in the program's level dialog comes back when its device is next used
// for capture, and only for that device; every other level stays as the user left it in the
// system's mixer. UI thread; waits for the server (a few milliseconds).

#include <string>

#include "app/core/settings.h"
#include "platform/audio_device.h"

namespace tonvara {

// Capture has just opened `openedSource` (empty: the server's default source). Sets that
// device's level to the one remembered for it, if any; does nothing otherwise.
void ApplyRememberedLevel(const Settings& settings, AudioDeviceFactory& devices,
                          const std::string& openedSource);

}  // namespace tonvara
