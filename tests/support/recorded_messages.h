#pragma once
// A message sink for tests: keeps every warning and error it is told, and is the program's sink
// from its construction until it is destroyed.

#include <string>
#include <vector>

#include "platform/message_sink.h"

namespace tonvara::test {

class RecordedMessages final : public MessageSink {
  public:
    RecordedMessages() { InstallMessageSink(this); }
    ~RecordedMessages() override { InstallMessageSink(nullptr); }
    RecordedMessages(const RecordedMessages&) = delete;
    RecordedMessages& operator=(const RecordedMessages&) = delete;
    void Warning(const std::string& text) override { warnings.push_back(text); }
    void Error(const std::string& text) override { errors.push_back(text); }
    void Clear() {
        warnings.clear();
        errors.clear();
    }

    std::vector<std::string> warnings;
    std::vector<std::string> errors;
};

}  // namespace tonvara::test
