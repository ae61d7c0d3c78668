#pragma once
// Devices on the sound server (PulseAudio, or PipeWire's pulse server): a named or the default
// source, the default sink and the capture mixer, each with its own connection and server
// thread. Connecting never spawns a server
// and gives up after kServerConnectTimeout.

#include <chrono>
#include <cstdint>
#include <vector>

#include "platform/audio_device.h"

namespace tonvara {

inline constexpr std::chrono::milliseconds kServerConnectTimeout{3000};

// The program-wide factory of sound-server devices.
AudioDeviceFactory& ServerAudioDevices();

// Makes ServerAudioDevices() capture from `samples` (mono, 44100 Hz, 16-bit), looped in real time,
// instead of any source; for demonstrations and tests without a microphone. An empty
// vector restores the default source. Call before devices are created.
void UseCaptureSamples(std::vector<std::int16_t> samples);

// Where the loss of the server is reported (once, through Messages()). The application passes an
// executor posting to its UI thread; until then the report runs on the device owner's loop.
void SetServerLossExecutor(NoticeExecutor post);

// Called by a device's server thread when its connection or stream breaks while open.
void ReportServerLost(const NoticeExecutor& ownerPost);
// Called after each successful open, so a later loss is reported again.
void RearmServerLossReport();

}  // namespace tonvara
