#pragma once
// Where core code reports failures to the player. The program's entry point builds one (message
// boxes in the window, stderr lines in the terminal modes) and hands it down by reference; tests
// hand down one that records what was said. Called on the UI thread.

#include <iosfwd>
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

// Every message as one line "tonvara: <text>" on a stream, its control characters escaped
// (platform/terminal_text.h); for the terminal modes.
class StreamMessageSink final : public MessageSink {
  public:
    explicit StreamMessageSink(std::ostream& out) : out_(out) {}
    void Warning(const std::string& text) override;
    void Error(const std::string& text) override;

  private:
    std::ostream& out_;
};

}  // namespace tonvara
