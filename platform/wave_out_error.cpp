/*
 * Formats an audio device status as text and shows it as an error.
 */
#include "platform/wave_out_error.h"

namespace tonvara {

void ShowWaveOutError(const AudioStatus& status, MessageSink& messages) {
    messages.Error(FormatDeviceError(status));
}

}  // namespace tonvara
