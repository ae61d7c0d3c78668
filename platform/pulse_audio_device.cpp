/*
 * Chooses which device classes the application gets. Server inputs and outputs share one loss
 * report, and looped inputs share one read-only copy of the samples, so these stay alive as long
 * as a device uses them.
 */
#include "platform/pulse_audio_device.h"

#include <utility>

#include "platform/looped_capture_input.h"
#include "platform/mic_volume.h"
#include "platform/pulse_audio_input.h"
#include "platform/pulse_audio_output.h"

namespace tonvara {

PulseAudioDevices::PulseAudioDevices(MessageSink& messages, NoticeExecutor lossPost,
                                     std::vector<std::int16_t> captureSamples)
    : loss_(std::make_shared<ServerLossReport>(messages, std::move(lossPost))),
      captureSamples_(
          std::make_shared<const std::vector<std::int16_t>>(std::move(captureSamples))) {}

std::unique_ptr<AudioInput> PulseAudioDevices::CreateSourceInput(const std::string& sourceName) {
    // Given samples take the place of every source, so sourceName is ignored then.
    if (!captureSamples_->empty()) {
        return std::make_unique<LoopedCaptureInput>(captureSamples_);
    }
    return std::make_unique<PulseAudioInput>(sourceName, loss_);
}

std::unique_ptr<AudioOutput> PulseAudioDevices::CreateOutput() {
    return std::make_unique<PulseAudioOutput>(loss_);
}

std::unique_ptr<CaptureMixer> PulseAudioDevices::CreateMixer() {
    return std::make_unique<MicVolume>();
}

}  // namespace tonvara
