#include "platform/pulse_audio_device.h"

#include <atomic>
#include <mutex>
#include <utility>

#include "platform/looped_capture_input.h"
#include "platform/message_sink.h"
#include "platform/pulse_audio_input.h"
#include "platform/pulse_audio_output.h"
#include "platform/pulse_capture_mixer.h"

namespace tonvara {
namespace {

class ServerFactory final : public AudioDeviceFactory {
  public:
    std::unique_ptr<AudioInput> CreateSourceInput(const std::string& sourceName) override {
        if (captureSamples && !captureSamples->empty()) {
            return std::make_unique<LoopedCaptureInput>(captureSamples);
        }
        return std::make_unique<PulseAudioInput>(sourceName);
    }
    std::unique_ptr<AudioOutput> CreateOutput() override {
        return std::make_unique<PulseAudioOutput>();
    }
    std::unique_ptr<CaptureMixer> CreateMixer() override {
        return std::make_unique<PulseCaptureMixer>();
    }

    std::shared_ptr<const std::vector<std::int16_t>> captureSamples;
};

ServerFactory& Factory() {
    static ServerFactory factory;
    return factory;
}

std::mutex lossMutex;
NoticeExecutor lossExecutor;  // guarded by lossMutex
std::atomic<bool> lossReported{false};

}  // namespace

AudioDeviceFactory& ServerAudioDevices() {
    return Factory();
}

void UseCaptureSamples(std::vector<std::int16_t> samples) {
    Factory().captureSamples =
        std::make_shared<const std::vector<std::int16_t>>(std::move(samples));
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
