#pragma once
// Devices on the sound server (PulseAudio, or PipeWire's pulse server): the default source and
// sink, each device with its own connection and server thread.

#include "platform/audio_device.h"

namespace tonvara {

// The program-wide factory of sound-server devices.
AudioDeviceFactory& ServerAudioDevices();

}  // namespace tonvara
