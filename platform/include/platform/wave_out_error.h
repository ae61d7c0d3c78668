#pragma once

#include "platform/audio_device.h"
#include "platform/message_sink.h"

namespace tonvara {

// Reports an output device that refused to open: "Error = 0x%08x, : %s" with the device's
// code and text, through messages.Error. UI thread.
void ShowWaveOutError(const AudioStatus& status, MessageSink& messages);

}  // namespace tonvara
