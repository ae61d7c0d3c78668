/*
 * Both kinds of message go out as one prefixed line on the same stream.
 */
#include "platform/message_sink.h"

#include <ostream>

namespace tonvara {

void StreamMessageSink::Warning(const std::string& text) {
    out_ << "tonvara: " << text << '\n';
}

void StreamMessageSink::Error(const std::string& text) {
    out_ << "tonvara: " << text << '\n';
}

}  // namespace tonvara
