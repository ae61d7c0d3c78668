#pragma once
// Shows the warnings and errors of core code as message boxes over the active window.
// UI thread only.

#include "platform/message_sink.h"

namespace tonvara {

class MessageBoxSink : public MessageSink {
  public:
    // An exclamation-icon box with an OK button.
    void Warning(const std::string& text) override;
    // An error-icon box with an OK button.
    void Error(const std::string& text) override;
};

}  // namespace tonvara
