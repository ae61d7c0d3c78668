/*
 * Turns device error codes into the text a user reads: a fixed sentence per code, optionally
 * extended with a detail when a failed status is built, then prefixed with the code in hex for
 * display.
 */
#include "platform/audio_device.h"

#include <cstdio>

namespace tonvara {

std::string DeviceErrorText(DeviceError code) {
    switch (code) {
        case DeviceError::None:
            return "The operation completed successfully.";
        case DeviceError::Failed:
            return "The sound server refused the request.";
        case DeviceError::NoDevice:
            return "The sound server has no default audio device.";
        case DeviceError::Invalid:
            return "The sound server refused the request as invalid.";
        case DeviceError::NotOpen:
            return "The audio device is not open.";
        case DeviceError::NoServer:
            return "The sound server cannot be reached.";
        case DeviceError::Timeout:
            return "The sound server did not answer in time.";
        case DeviceError::QueueFull:
            return "Too many audio buffers are queued.";
        case DeviceError::ServerLost:
            return "The connection to the sound server was lost.";
        case DeviceError::BadFormat:
            return "The sound server does not accept this audio format.";
    }
    // Reached only by a value that matches no enumerator, such as a number cast to DeviceError;
    // the switch has no default, so compilers can warn when a new code lacks a case.
    return "Unknown audio device error.";
}

AudioStatus AudioStatus::Error(DeviceError code, const std::string& detail) {
    AudioStatus status{code, DeviceErrorText(code)};
    if (!detail.empty()) {
        status.text += " (" + detail + ")";
    }
    return status;
}

// Uses the stored text as is, so a status from Ok(), whose text is empty, ends after the colon and
// space. QueueFull (11) without detail gives "Error = 0x0000000b, : Too many audio buffers are
// queued."
std::string FormatDeviceError(const AudioStatus& status) {
    // A 32-bit code takes eight hex digits plus the terminator, nine bytes in all.
    char code[16];
    std::snprintf(code, sizeof code, "%08x", static_cast<unsigned>(status.code));
    return "Error = 0x" + std::string(code) + ", : " + status.text;
}

}  // namespace tonvara
