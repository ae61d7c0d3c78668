#pragma once
// Playback to the server's default sink. Queued buffers are streamed to the server as it asks
// for data; a buffer is handed back once the server reports it played (checked every 10 ms).
// The server's clock trails the data by the sink's latency, so once everything queued has been
// written the device also asks the server to report when it has run dry, and then hands back
// what was written: otherwise the last buffer before a pause in the writing would never come
// back. A stream that starts from empty, after the open or a reset, starts with 30 ms of silence
// ahead of the owner's data, so that the sink's rewind for a joining stream cuts only silence.
// Internal to the platform library; reach it through PulseAudioDevices.

#include <cstdint>
#include <vector>

#include "platform/audio_device.h"
#include "platform/pulse_stream.h"

namespace tonvara {

class PulseAudioOutput final : public AudioOutput, private PulseStream {
  public:
    // loss: the report shared by the devices of one server.
    explicit PulseAudioOutput(std::shared_ptr<ServerLossReport> loss);
    ~PulseAudioOutput() override;

    AudioStatus Open(const DeviceFormat& format, NoticeExecutor post,
                     BufferNotice onPlayed) override;
    bool IsOpen() const override { return StreamIsOpen(); }
    AudioStatus Write(AudioBuffer& buffer) override;
    AudioStatus Pause() override;
    AudioStatus Restart() override;
    void Reset() override;
    void Close() override;
    bool Lost() const override { return StreamLost(); }
    std::uint64_t BytesPlayed() const override;

  private:
    static void OnWritable(pa_stream* stream, size_t bytes, void* self);
    static void OnDrained(pa_stream* stream, int success, void* self);
    static void OnTick(pa_mainloop_api* api, pa_time_event* event, const struct timeval*,
                       void* self);
    // What Pause and Restart share: corks the stream, or uncorks it.
    AudioStatus Cork(bool pause);
    // All below run with the server thread's lock held.
    void FeedServer(std::size_t bytes);
    std::uint64_t PlayedBytes() const;
    void CompletePlayed();
    // Hands back every buffer written to the server in full.
    void CompleteWritten();
    void CancelDrain();

    pa_time_event* tick_ = nullptr;
    pa_operation* drain_ = nullptr;  // waiting for the server to run dry

    // Guarded by the server thread's lock. Stream offsets count bytes since the open or reset:
    //
    //   |<- head ->|<- queue_[1] ->|<- queue_[2] ...
    //   ^headStart_                       ^written_ (inside queue_[writeIndex_] at writeOffset_)
    std::size_t writeIndex_ = 0;
    std::size_t writeOffset_ = 0;
    std::uint64_t written_ = 0;
    std::uint64_t headStart_ = 0;
    mutable std::uint64_t lastPlayed_ = 0;
    bool dryTriggered_ = false;  // playback was started for the data written so far
    bool paused_ = false;
    std::vector<std::uint8_t> leadIn_;  // silence in the stream's format, made at the open
    bool leadInDue_ = false;            // the stream is empty: the lead-in goes first
};

}  // namespace tonvara
