#pragma once
// A message sink for tests: keeps every warning and error it is told. A test hands it to what
// it builds, as the program hands down its own.

#include <string>
#include <vector>

#include "platform/message_sink.h"

namespace tonvara::test {

class RecordedMessages final : public MessageSink {
  public:
    RecordedMessages() = default;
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
