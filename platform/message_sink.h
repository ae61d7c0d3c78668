#pragma once
// Where core code reports failures to the player. The application installs a sink that shows
// message boxes; tests install one that records what was said. Called on the UI thread.

#include <string>

namespace tonvara {

class MessageSink {
  public:
    virtual ~MessageSink() = default;
    // An exclamation-icon warning in the UI language (no data recorded, not enough memory...).
    virtual void Warning(const std::string& text) = 0;
    // A device or file error, e.g. "Error = 0x00000002, : <device text>".
    virtual void Error(const std::string& text) = 0;
};

// The installed sink; a sink that writes to stderr until the application installs its own.
MessageSink& Messages();
// Installs a sink (not owned; must outlive its use). nullptr restores the stderr sink.
void InstallMessageSink(MessageSink* sink);

}  // namespace tonvara
