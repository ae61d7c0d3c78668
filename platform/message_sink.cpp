#include "platform/message_sink.h"

#include <cstdio>

namespace tonvara {
namespace {

class StderrSink final : public MessageSink {
  public:
    void Warning(const std::string& text) override { std::fprintf(stderr, "%s\n", text.c_str()); }
    void Error(const std::string& text) override { std::fprintf(stderr, "%s\n", text.c_str()); }
};

StderrSink& DefaultSink() {
    static StderrSink sink;
    return sink;
}

MessageSink* installed = nullptr;

}  // namespace

MessageSink& Messages() {
    return installed ? *installed : DefaultSink();
}

void InstallMessageSink(MessageSink* sink) {
    installed = sink;
}

}  // namespace tonvara
