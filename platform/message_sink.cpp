/*
 * Writes warnings and errors to one stream in the same form: a fixed prefix, the text from
 * LinesForTerminal, a newline.
 */
#include "platform/message_sink.h"

#include <ostream>

#include "platform/terminal_text.h"

namespace tonvara {

void StreamMessageSink::Warning(const std::string& text) {
    out_ << "tonvara: " << LinesForTerminal(text) << '\n';
}

void StreamMessageSink::Error(const std::string& text) {
    out_ << "tonvara: " << LinesForTerminal(text) << '\n';
}

}  // namespace tonvara
