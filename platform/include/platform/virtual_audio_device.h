#pragma once
// Deterministic devices for tests. The test decides everything the sound server would: which
// opens fail and with which code, when the server goes away (SetServerAway), what the microphone
// hears (Inject), when played buffers complete (Play, CompleteNext) and which capture sources exist
// and how loud they record (AddCaptureSource). Nothing happens on its own and no thread is
// started; notices go to the executor the owner gave to Open, usually a NoticeQueue the test runs
// by hand. All calls are made on the test's thread.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/audio_device.h"
#include "platform/buffer_completion.h"
#include "platform/buffer_ring.h"

namespace tonvara {

enum class DeviceDirection { kInput, kOutput };

class VirtualAudioInput;
class VirtualAudioOutput;

namespace detail {
struct VirtualRegistry;
}

class VirtualAudioDevices final : public AudioDeviceFactory {
  public:
    VirtualAudioDevices();
    ~VirtualAudioDevices() override;

    // An unknown or removed source's name fails to open with DeviceError::NoDevice; the default
    // source (empty name) always opens.
    std::unique_ptr<AudioInput> CreateSourceInput(const std::string& sourceName) override;
    std::unique_ptr<AudioOutput> CreateOutput() override;
    std::unique_ptr<CaptureMixer> CreateMixer() override;

    // The next open in `direction` fails with `code`; calls queue up, one per open.
    void FailNextOpen(DeviceDirection direction, DeviceError code);
    // The server goes away: every open device is lost (it keeps its queued buffers until Reset
    // or Close) and opens fail with DeviceError::NoServer until the server is back.
    void SetServerAway(bool away);

    // Devices alive now, in creation order; the last is the newest (nullptr if none).
    std::vector<VirtualAudioInput*> Inputs() const;
    std::vector<VirtualAudioOutput*> Outputs() const;
    VirtualAudioInput* LastInput() const;
    VirtualAudioOutput* LastOutput() const;

    // A capture source the mixer finds, described as `name`, at `level` (0 ... 65535 is full
    // scale); an input opens it by `sourceName` (by `name` if none is given). Returns its id.
    std::uint32_t AddCaptureSource(const std::string& name, std::uint32_t level,
                                   const std::string& sourceName = {});
    // The source is unplugged: mixers no longer find it and inputs cannot open it. Its id is not
    // given again.
    void RemoveCaptureSource(std::uint32_t id);
    // The source's level now, also after its removal.
    std::uint32_t CaptureSourceLevel(std::uint32_t id) const;
    // Sets the level as the system's own mixer would; not one of the writes below.
    void SetCaptureSourceLevel(std::uint32_t id, std::uint32_t level);
    // Every level a mixer has written, in order: (source id, level).
    std::vector<std::pair<std::uint32_t, std::uint32_t>> CaptureLevelWrites() const;

  private:
    std::shared_ptr<detail::VirtualRegistry> registry_;
};

class VirtualAudioInput final : public AudioInput {
  public:
    VirtualAudioInput(std::shared_ptr<detail::VirtualRegistry> registry, std::string sourceName);
    ~VirtualAudioInput() override;

    AudioStatus Open(const DeviceFormat& format, NoticeExecutor post,
                     BufferNotice onFilled) override;
    bool IsOpen() const override { return open_; }
    AudioStatus AddBuffer(AudioBuffer& buffer) override;
    void Start() override;
    void Reset() override;
    void Close() override;
    bool Lost() const override { return lost_; }
    // Every byte Inject has put into a buffer since the open: the virtual server holds none back.
    std::uint64_t BytesCaptured() const override { return bytesCaptured_; }

    // What the microphone hears: fills queued buffers in order while started, completing each
    // one that becomes full. Returns the samples taken; the rest is lost, as with a real device
    // that has no buffer queued.
    std::size_t Inject(const std::int16_t* samples, std::size_t count);
    std::size_t QueuedBuffers() const { return queue_.Size(); }
    bool IsStarted() const { return started_; }
    const DeviceFormat& Format() const { return format_; }
    // The source asked for when the input was made; empty for the default source.
    const std::string& SourceName() const { return sourceName_; }
    // Explicit calls of Reset and Close (Close also hands buffers back, but is not a Reset).
    int ResetCount() const { return resets_; }
    int CloseCount() const { return closes_; }

  private:
    // Hands back every queued buffer; what Reset and Close share.
    void ReturnAll();

    friend class VirtualAudioDevices;

    std::shared_ptr<detail::VirtualRegistry> registry_;
    std::string sourceName_;
    bool open_ = false;
    bool started_ = false;
    bool lost_ = false;
    DeviceFormat format_;
    BufferCompletion completion_;
    BufferRing queue_;
    std::uint64_t bytesCaptured_ = 0;
    int resets_ = 0;
    int closes_ = 0;
};

class VirtualAudioOutput final : public AudioOutput {
  public:
    explicit VirtualAudioOutput(std::shared_ptr<detail::VirtualRegistry> registry);
    ~VirtualAudioOutput() override;

    AudioStatus Open(const DeviceFormat& format, NoticeExecutor post,
                     BufferNotice onPlayed) override;
    bool IsOpen() const override { return open_; }
    AudioStatus Write(AudioBuffer& buffer) override;
    AudioStatus Pause() override;
    AudioStatus Restart() override;
    void Reset() override;
    void Close() override;
    std::uint64_t BytesPlayed() const override { return bytesPlayed_; }
    bool Lost() const override { return lost_; }

    // Plays up to `bytes` of the queued audio (nothing while paused), completing each buffer
    // played to its end. Returns the bytes played.
    std::size_t Play(std::size_t bytes);
    // Plays the rest of the oldest queued buffer. False if none is queued or the device is paused
    // or lost.
    bool CompleteNext();
    // Everything played since the open, in order, across resets.
    const std::vector<std::uint8_t>& Played() const { return played_; }
    std::vector<std::int16_t> PlayedSamples() const;
    std::size_t QueuedBuffers() const { return queue_.size(); }
    bool IsPaused() const { return paused_; }
    const DeviceFormat& Format() const { return format_; }
    int ResetCount() const { return resets_; }
    int CloseCount() const { return closes_; }

  private:
    // Hands back every queued buffer; what Reset and Close share.
    void ReturnAll();

    friend class VirtualAudioDevices;

    std::shared_ptr<detail::VirtualRegistry> registry_;
    bool open_ = false;
    bool paused_ = false;
    bool lost_ = false;
    DeviceFormat format_;
    BufferCompletion completion_;
    std::deque<AudioBuffer*> queue_;
    std::size_t headOffset_ = 0;  // bytes of the oldest buffer already played
    std::uint64_t bytesPlayed_ = 0;
    std::vector<std::uint8_t> played_;
    int resets_ = 0;
    int closes_ = 0;
};

}  // namespace tonvara
