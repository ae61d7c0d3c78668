#pragma once
// The audio device layer: one input (capture) and one output (playback) interface over the
// sources and sinks of the sound server (the default ones unless a source is named), with the
// buffer discipline the audio code is written against:
//
//   - a buffer is queued by the owner and stays owned by the owner; the device only borrows it
//     until it comes back done;
//   - buffers complete in the order queued; a completed buffer gets its done flag set and
//     exactly one completion notice, which runs on the owner's event loop through the executor
//     the owner gave to Open (the UI thread's loop, or a worker thread's own loop);
//   - Reset stops at once and hands back every queued buffer done, each with its notice;
//   - notices already handed to the executor are delivered even after Close or destruction of
//     the device (they touch only the owner's handler and the owner's buffer), so an owner that
//     resets and closes still receives the notices of the reset.
//
// The real devices talk to the sound server (platform/pulse_audio_device.h); tests use the
// deterministic virtual devices (platform/virtual_audio_device.h). Code that opens devices asks
// the factory its owner hands it and cannot tell the two apart.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "format/audio_format.h"
#include "platform/capture_mixer.h"

namespace tonvara {

// A linear PCM format. Samples are little-endian and signed, except 8-bit samples, which are
// unsigned with 128 as silence.
struct DeviceFormat {
    int channels = 1;  // 1 or 2
    int samplesPerSecond = kSampleRate;
    int bitsPerSample = 16;  // 8, 16, 24 or 32

    int BlockAlign() const { return channels * bitsPerSample / 8; }
    bool operator==(const DeviceFormat&) const = default;
};

// The analysis format: mono, 44100 Hz, 16 bits. Capture always uses it.
inline constexpr DeviceFormat kAnalysisFormat{1, kSampleRate, 16};

struct AudioBuffer;
// Runs on the owner's loop when a buffer comes back: receives the buffer.
using BufferNotice = std::function<void(AudioBuffer&)>;

// One buffer handed to a device. The owner keeps the memory alive and does not touch data while
// the buffer is queued (between AddBuffer/Write and the done flag).
struct AudioBuffer {
    std::uint8_t* data = nullptr;
    std::size_t length = 0;         // bytes; a whole number of frames
    std::size_t bytesRecorded = 0;  // input only: bytes the device filled, set when done
    // Input only, set when done: sound was lost just before this buffer (none was queued to take
    // it), so it does not continue the buffer before it.
    bool followsGap = false;

    // Set by the device when the buffer comes back; cleared when it is queued again. Safe to read
    // from any thread; once it reads true, data and bytesRecorded are complete.
    bool IsDone() const { return done.load(std::memory_order_acquire); }

    std::atomic<bool> done{false};
};

// What a device call ran into. The values are stable: they appear in error boxes, in hex.
enum class DeviceError : std::uint32_t {
    None = 0,
    Failed = 1,       // the server refused the request for another reason
    NoDevice = 2,     // the server has no such source (or no default source or sink)
    Invalid = 3,      // the server called the request invalid (a name it cannot take)
    NotOpen = 5,      // the operation needs an open device
    NoServer = 6,     // the sound server cannot be reached
    Timeout = 9,      // the server did not answer in time
    QueueFull = 11,   // more buffers queued than the device holds
    ServerLost = 13,  // the connection to the server broke while the device ran
    BadFormat = 32,   // the format is not a PCM format the server accepts
};

// The fixed, readable text of an error, e.g. "The sound server cannot be reached.".
std::string DeviceErrorText(DeviceError code);

// The outcome of a device call: a code and a readable text (the code's text, possibly followed by
// the server's own explanation).
struct AudioStatus {
    DeviceError code = DeviceError::None;
    std::string text;

    bool ok() const { return code == DeviceError::None; }
    static AudioStatus Ok() { return {}; }
    static AudioStatus Error(DeviceError code, const std::string& detail = {});
};

// "Error = 0x%08x, : %s" with the value of the status's code and its text, as shown in device
// error boxes.
std::string FormatDeviceError(const AudioStatus& status);

// Runs a task on the owner's event loop; called from the device's own thread. It must not run
// the task synchronously inside the call (the device may hold its lock).
using NoticeExecutor = std::function<void(std::function<void()>)>;

// Capture from one source. All calls are made on the owner's thread.
class AudioInput {
  public:
    virtual ~AudioInput() = default;
    // Opens the device's source in `format` (DeviceError::NoDevice if it does not exist); nothing
    // is captured before Start. On failure nothing stays open. Returns within a few seconds even if
    // the server does not answer.
    virtual AudioStatus Open(const DeviceFormat& format, NoticeExecutor post,
                             BufferNotice onFilled) = 0;
    virtual bool IsOpen() const = 0;
    // Queues a buffer to be filled completely; clears its done flag and bytesRecorded.
    virtual AudioStatus AddBuffer(AudioBuffer& buffer) = 0;
    // Starts filling queued buffers, in the order queued.
    virtual void Start() = 0;
    // Stops capturing and hands back every queued buffer done (partly filled ones with their
    // bytesRecorded). Start resumes.
    virtual void Reset() = 0;
    // Resets and closes. Safe when not open.
    virtual void Close() = 0;
    // True once the server went away under the open device: it captures nothing more. Close it
    // and open another once the server is back. Devices without a server are never lost.
    virtual bool Lost() const { return false; }
    // Bytes of sound the source has captured since the open: those handed back in buffers, those
    // in the buffer being filled and those waiting in the server to be taken (sound lost for
    // want of a queued buffer not counted). The newest of them is what reaches the microphone
    // now. 0 from a device that cannot tell.
    virtual std::uint64_t BytesCaptured() const { return 0; }
};

// Playback to the default sink. All calls are made on the owner's thread.
class AudioOutput {
  public:
    virtual ~AudioOutput() = default;
    // Opens the default sink in `format`. On failure nothing stays open. Returns within a few
    // seconds even if the server does not answer.
    virtual AudioStatus Open(const DeviceFormat& format, NoticeExecutor post,
                             BufferNotice onPlayed) = 0;
    virtual bool IsOpen() const = 0;
    // Queues a buffer behind those already queued; it plays without a gap if queued before the
    // previous one ends. Clears its done flag. The buffer is done once it has been played.
    virtual AudioStatus Write(AudioBuffer& buffer) = 0;
    // Suspends and resumes playing; Write still queues while paused.
    virtual AudioStatus Pause() = 0;
    virtual AudioStatus Restart() = 0;
    // Stops at once and hands back every queued buffer done; clears the pause and the position.
    virtual void Reset() = 0;
    // Resets and closes. Safe when not open.
    virtual void Close() = 0;
    // Bytes played since the open or the last Reset.
    virtual std::uint64_t BytesPlayed() const = 0;
    // True once the server went away under the open device: it plays nothing more. Close it and
    // open another once the server is back.
    virtual bool Lost() const { return false; }
};

// Makes devices, and the mixer of the capture devices' recording level. The program's entry point
// makes the sound server's factory; tests make virtual ones.
class AudioDeviceFactory {
  public:
    virtual ~AudioDeviceFactory() = default;
    // An input on the source of that name; an empty name follows the server's default source.
    virtual std::unique_ptr<AudioInput> CreateSourceInput(const std::string& sourceName) = 0;
    std::unique_ptr<AudioInput> CreateInput() { return CreateSourceInput({}); }
    virtual std::unique_ptr<AudioOutput> CreateOutput() = 0;
    virtual std::unique_ptr<CaptureMixer> CreateMixer() = 0;
};

}  // namespace tonvara
