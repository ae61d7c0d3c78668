#pragma once
// Microphone capture: the chosen source (the server's default unless the player picked one),
// opened when the control panel is first shown and kept running until the main window closes;
// reopened only when the player picks another source. It keeps sixteen fragments of an eighth
// of a block (1024 samples) queued in turn, so the sound reaches the analysis every 23.2 ms; each
// filled fragment is handed, in the order captured, to the owner's handler (sample intake, in
// the program) on the UI thread and queued again.
//
// UI thread only; the device's notices run on the loop it is built with (the UI loop).

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <utility>

#include "analysis/analysis_sizes.h"
#include "platform/audio_device.h"
#include "platform/message_sink.h"

namespace tonvara {

// Receives each filled fragment, in the order captured; its samples are valid during the call.
// `followsGap`: sound was lost just before it, so it does not continue the fragment before.
using CaptureFragmentHandler =
    std::function<void(std::span<const std::int16_t, kFragmentSamples> fragment, bool followsGap)>;

// Two blocks' worth queued, so a UI thread held up for most of a block loses nothing.
inline constexpr int kCaptureFragments = 2 * static_cast<int>(kFragmentsPerBlock);

class MicrophoneCapture {
  public:
    // Captures from an input of `devices`, which must outlive it, as must `messages`, where a
    // refused open is said; device notices run through `post`; each filled fragment goes to
    // `onFragment`.
    MicrophoneCapture(AudioDeviceFactory& devices, MessageSink& messages, NoticeExecutor post,
                      CaptureFragmentHandler onFragment);
    ~MicrophoneCapture();
    MicrophoneCapture(const MicrophoneCapture&) = delete;
    MicrophoneCapture& operator=(const MicrophoneCapture&) = delete;

    // Once, before OpenCapture: zeroes the fragments. `afterRequeue`, if given, runs after each
    // notice has been handled (the panel refreshes its note display).
    void Init(std::function<void()> afterRequeue = {});

    // The source the next open uses: a source's name, or empty for the server's default.
    void SetSourceName(std::string name) { sourceName_ = std::move(name); }
    const std::string& SourceName() const { return sourceName_; }

    // Told after each successful open (the first, a reopen on another source, one after the
    // server came back) which source capture now records from: its name, or empty for the
    // server's default. The program applies a level remembered for that device here.
    void SetOpenedListener(std::function<void(const std::string& sourceName)> listener) {
        onOpened_ = std::move(listener);
    }

    // Opens the source in 16-bit mono 44100 Hz, queues the fragments in turn and starts. A named
    // source that no longer exists, or whose name the server refuses, gives way to the default
    // source without a word (OnDefaultInstead tells it). Nothing if
    // already open. A refused open is said on the message sink (FormatDeviceError) and leaves
    // capture closed (and with it the analysis and the recording) until the next open; with no
    // server to refuse it, capture waits for one (KeepConnected).
    AudioStatus OpenCapture();

    // Closes capture if open and opens it on `sourceName`. The fragments' handler and whatever
    // it feeds (intake, the recording store) carry on as they are.
    AudioStatus ReopenCapture(std::string sourceName);

    // The body of one capture notice: hands every filled fragment to the handler, oldest first,
    // and queues it again. Nothing while closed.
    void RequeueCaptureFragments();

    // Stops the device (queued fragments come back; their notices find capture closed) and closes
    // it. Nothing if not open, so a second call does nothing. Capture waiting for its server
    // stops waiting.
    void CloseCapture();

    // Called once a second by the owner. A capture whose server went away is closed and waits
    // for the server: each call tries to open it again, without a report, until the server
    // takes it. True while capture waits.
    bool KeepConnected();
    bool AwaitingServer() const { return awaitingServer_; }
    // Open, but its server went away: nothing more is captured.
    bool Lost() const { return open_ && device_->Lost(); }

    bool IsOpen() const { return open_; }
    // The last open took the default source in place of the named one.
    bool OnDefaultInstead() const { return onDefaultInstead_; }
    bool IsFragmentDone(int i) const { return deviceBuffers_[i].IsDone(); }
    // Samples the source has captured that have not been handed on yet: in the server, in the
    // fragment being filled, in fragments whose notice has not run. 0 while closed.
    std::uint64_t SamplesOnTheirWay() const;

  private:
    // Makes and opens device_ on the source; the device stays even if the open failed.
    AudioStatus OpenDevice(const std::string& sourceName);
    AudioStatus Open(bool reportRefusal);
    void CloseDevice();

    AudioDeviceFactory& devices_;
    MessageSink& messages_;
    CaptureFragmentHandler onFragment_;
    NoticeExecutor post_;
    std::function<void()> afterRequeue_;
    std::array<std::array<std::int16_t, kFragmentSamples>, kCaptureFragments> fragments_{};
    std::array<AudioBuffer, kCaptureFragments> deviceBuffers_;
    int nextFragment_ = 0;           // the oldest queued: the device fills them in the order queued
    std::uint64_t bytesHanded_ = 0;  // since the device opened
    std::string sourceName_;
    std::function<void(const std::string&)> onOpened_;
    std::unique_ptr<AudioInput> device_;
    bool open_ = false;
    bool onDefaultInstead_ = false;
    bool awaitingServer_ = false;
};

}  // namespace tonvara
