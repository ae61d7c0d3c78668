#include "platform/pulse_audio_device.h"

#include <atomic>
#include <mutex>
#include <utility>

#include "platform/looped_capture_input.h"
#include "platform/message_sink.h"
#include "platform/mic_volume.h"
#include "platform/pulse_audio_input.h"
#include "platform/pulse_audio_output.h"

namespace tonvara {
namespace {

std::mutex lossMutex;
NoticeExecutor lossExecutor;  // guarded by lossMutex
std::atomic<bool> lossReported{false};

}  // namespace

PulseAudioDevices::PulseAudioDevices(std::vector<std::int16_t> captureSamples)
    : captureSamples_(
          std::make_shared<const std::vector<std::int16_t>>(std::move(captureSamples))) {}

std::unique_ptr<AudioInput> PulseAudioDevices::CreateInput() {
    if (!captureSamples_->empty()) {
        return std::make_unique<LoopedCaptureInput>(captureSamples_);
    }
    return std::make_unique<PulseAudioInput>();
}

std::unique_ptr<AudioOutput> PulseAudioDevices::CreateOutput() {
    return std::make_unique<PulseAudioOutput>();
}

std::unique_ptr<CaptureMixer> PulseAudioDevices::CreateMixer() {
    return std::make_unique<CMicVolume>();
}

void SetServerLossExecutor(NoticeExecutor post) {
    std::lock_guard lock(lossMutex);
    lossExecutor = std::move(post);
}

void ReportServerLost(const NoticeExecutor& ownerPost) {
    // Every open device notices the loss; the player hears of it once.
    if (lossReported.exchange(true)) {
        return;
    }
    NoticeExecutor post;
    {
        std::lock_guard lock(lossMutex);
        post = lossExecutor ? lossExecutor : ownerPost;
    }
    if (post) {
        post(
            [] { Messages().Error(FormatDeviceError(AudioStatus::Error(kAudioErrorServerLost))); });
    }
}

void RearmServerLossReport() {
    lossReported.store(false);
}

}  // namespace tonvara
