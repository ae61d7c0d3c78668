#include "platform/wave_out_error.h"

#include "platform/message_sink.h"

namespace tonvara {

void ShowWaveOutError(const AudioStatus& status) {
    Messages().Error(FormatDeviceError(status));
}

}  // namespace tonvara
