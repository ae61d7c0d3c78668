#include "platform/pulse_audio_device.h"

namespace tonvara {
namespace {

class UnavailableInput final : public AudioInput {
  public:
    AudioStatus Open(const PcmFormat&, NoticeExecutor, BufferNotice) override {
        return AudioStatus::Error(kAudioErrorNoServer);
    }
    bool IsOpen() const override { return false; }
    AudioStatus AddBuffer(AudioBuffer&) override { return AudioStatus::Error(kAudioErrorNotOpen); }
    void Start() override {}
    void Reset() override {}
    void Close() override {}
};

class UnavailableOutput final : public AudioOutput {
  public:
    AudioStatus Open(const PcmFormat&, NoticeExecutor, BufferNotice) override {
        return AudioStatus::Error(kAudioErrorNoServer);
    }
    bool IsOpen() const override { return false; }
    AudioStatus Write(AudioBuffer&) override { return AudioStatus::Error(kAudioErrorNotOpen); }
    AudioStatus Pause() override { return AudioStatus::Error(kAudioErrorNotOpen); }
    AudioStatus Restart() override { return AudioStatus::Error(kAudioErrorNotOpen); }
    void Reset() override {}
    void Close() override {}
    std::uint64_t BytesPlayed() const override { return 0; }
};

class ServerFactory final : public AudioDeviceFactory {
  public:
    std::unique_ptr<AudioInput> CreateInput() override {
        return std::make_unique<UnavailableInput>();
    }
    std::unique_ptr<AudioOutput> CreateOutput() override {
        return std::make_unique<UnavailableOutput>();
    }
};

}  // namespace

AudioDeviceFactory& ServerAudioDevices() {
    static ServerFactory factory;
    return factory;
}

}  // namespace tonvara
