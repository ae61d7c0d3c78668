#pragma once
// What a window may ask of the audio engine as a whole, beside the parts it is handed: bringing
// it up, hearing of its checks of the streams, and moving or closing capture. AudioEngine is the
// one implementation. UI thread only.

#include <functional>
#include <string>

namespace tonvara {

class EngineControl {
  public:
    // Brings the engine up, once; `noMemoryWarning` is shown if the recording store cannot be
    // sized. Later calls do nothing.
    virtual void Start(const std::string& noMemoryWarning) = 0;
    // Told after each of the engine's checks of its streams; empty for nobody.
    virtual void SetConnectionListener(std::function<void()> listener) = 0;
    // Capture moves to the source of that name (empty: the server's default).
    virtual void SelectInput(std::string sourceName) = 0;
    // Capture closes, if open; nothing reaches the analysis or the recording any more.
    virtual void CloseCapture() = 0;

  protected:
    ~EngineControl() = default;
};

}  // namespace tonvara
