#pragma once
// Microphone capture: the chosen source (the server's default unless the player picked one),
// opened when the control panel is first shown and kept running with two alternating blocks
// of 8192 samples until the main window closes; reopened only when the player picks another
// source. Each filled block is handed to sample intake on the UI thread and queued again.
//
// UI thread only; the device's notices run on the loop given to Init (the control panel's).

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>

#include "analysis/sample_intake.h"
#include "platform/audio_device.h"

namespace tonvara {

inline constexpr int kCaptureBlockSamples = 8192;

class WaveCapture {
  public:
    // Intake receives the blocks; it is told where they are by Init.
    explicit WaveCapture(SampleIntake& intake);
    ~WaveCapture();
    WaveCapture(const WaveCapture&) = delete;
    WaveCapture& operator=(const WaveCapture&) = delete;

    // Once, before OpenCapture: zeroes both blocks and makes them intake's capture blocks.
    // Device notices run through `panelLoop` (nothing arrives without one); `afterRequeue`, if
    // given, runs after each notice has been handled (the panel refreshes its note display).
    void Init(NoticeExecutor panelLoop, std::function<void()> afterRequeue = {});

    // The source the next open uses: a source's name, or empty for the server's default.
    void SetSourceName(std::string name) { sourceName_ = std::move(name); }
    const std::string& SourceName() const { return sourceName_; }

    // Opens the source from AudioDevices() in 16-bit mono 44100 Hz, queues block 0 then block 1
    // and starts. A named source that no longer exists gives way to the default source without
    // a word. Nothing if already open. A refused open is shown with ShowWaveInError and leaves
    // capture closed (and with it the analysis and the recording) until the next open.
    AudioStatus OpenCapture();

    // Closes capture if open and opens it on `sourceName`. Intake, its blocks and the recording
    // store carry on as they are.
    AudioStatus ReopenCapture(std::string sourceName);

    // The body of one capture notice: for block 0 then block 1, each whose done flag is set,
    // hands it to intake and queues it again. Nothing while closed.
    void RequeueCaptureBlocks();

    // Stops the device (queued blocks come back; their notices find capture closed) and closes
    // it. Nothing if not open, so a second call does nothing.
    void CloseCapture();

    bool IsOpen() const { return open_; }
    std::span<const std::int16_t, kCaptureBlockSamples> Block(int i) const { return blocks_[i]; }
    bool IsBlockDone(int i) const { return headers_[i].IsDone(); }
    // Called with each block index right after intake has taken it (terminal tuner, tests).
    void SetBlockObserver(std::function<void(int block)> observer) {
        observer_ = std::move(observer);
    }

  private:
    // Makes and opens device_ on the source; the device stays even if the open failed.
    AudioStatus OpenDevice(const std::string& sourceName);

    SampleIntake& intake_;
    NoticeExecutor post_;
    std::function<void()> afterRequeue_;
    std::function<void(int)> observer_;
    std::array<std::array<std::int16_t, kCaptureBlockSamples>, 2> blocks_{};
    std::array<AudioBuffer, 2> headers_;
    std::string sourceName_;
    std::unique_ptr<AudioInput> device_;
    bool open_ = false;
};

// The program-wide capture, feeding Intake().
WaveCapture& Capture();

// Brings the whole audio engine up, once, when the control panel is first shown: capture's
// blocks and notices (Init), the recording player's notices (same loop) and phase, the
// recording store sized from the record-time option (`noMemoryWarning`, in the UI language,
// is shown if that fails), intake wired to the store and the player, and the analysis worker.
// Then call OpenCapture.
void InitAudioEngine(NoticeExecutor panelLoop, const std::string& noMemoryWarning,
                     std::function<void()> afterRequeue = {});
// Capture().OpenCapture().
AudioStatus OpenCapture();
// Capture().CloseCapture().
void CloseCapture();

// Reports a capture device that refused to open: "Error = 0x%08x, : %s" with the device's code
// and text, through Messages().Error.
void ShowWaveInError(const AudioStatus& status);

}  // namespace tonvara
