/*
 * Turns audio status codes into text for the player. AudioStatus::Error pairs a code with its
 * fixed sentence from AudioErrorText and any detail, and FormatDeviceError puts the code in front
 * of that text for display.
 */
#include "platform/audio_device.h"

#include <cstdio>

namespace tonvara {

std::string AudioErrorText(std::uint32_t code) {
    switch (code) {
        case kAudioOk:
            return "The operation completed successfully.";
        case kAudioErrorFailed:
            return "The sound server refused the request.";
        case kAudioErrorNoDevice:
            return "The sound server has no default audio device.";
        case kAudioErrorInvalid:
            return "The sound server refused the request as invalid.";
        case kAudioErrorNotOpen:
            return "The audio device is not open.";
        case kAudioErrorNoServer:
            return "The sound server cannot be reached.";
        case kAudioErrorTimeout:
            return "The sound server did not answer in time.";
        case kAudioErrorQueueFull:
            return "Too many audio buffers are queued.";
        case kAudioErrorServerLost:
            return "The connection to the sound server was lost.";
        case kAudioErrorBadFormat:
            return "The sound server does not accept this audio format.";
        // Unlisted codes still get a sentence, so a status built by Error has text for any code.
        default:
            return "Unknown audio device error.";
    }
}

AudioStatus AudioStatus::Error(std::uint32_t code, const std::string& detail) {
    AudioStatus status{code, AudioErrorText(code)};
    // An empty detail adds no brackets.
    if (!detail.empty()) {
        status.text += " (" + detail + ")";
    }
    return status;
}

std::string FormatDeviceError(const AudioStatus& status) {
    char code[16];
    // A 32-bit code takes eight hex digits and a terminator, which fits the 16 characters; 10 is
    // shown as 0000000a.
    std::snprintf(code, sizeof code, "%08x", status.code);
    return "Error = 0x" + std::string(code) + ", : " + status.text;
}

}  // namespace tonvara
