/*
 * Makes arbitrary bytes printable by turning control characters and malformed UTF-8 into visible
 * escapes. Both public functions share one loop, which measures the sequence at each position and
 * then copies it whole or escapes it; they differ only in whether a newline passes through.
 */
#include "platform/terminal_text.h"

#include <cstdio>

namespace tonvara {
namespace {

// The length of the UTF-8 sequence starting at `at`, 0 when none starts there.
std::size_t SequenceLength(std::string_view text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    std::size_t length = 0;
    if (lead < 0x80)
        return 1;
    // 0xC0 and 0xC1 could only start overlong forms, and leads above 0xF4 would pass U+10FFFF.
    if (lead >= 0xC2 && lead <= 0xDF)
        length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF)
        length = 3;
    else if (lead >= 0xF0 && lead <= 0xF4)
        length = 4;
    else
        return 0;
    if (at + length > text.size())
        return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((static_cast<unsigned char>(text[at + i]) & 0xC0) != 0x80)
            return 0;
    }
    return length;
}

std::string Escaped(std::string_view text, bool keepLineBreaks) {
    std::string out;
    out.reserve(text.size());
    char escape[8];
    for (std::size_t at = 0; at < text.size();) {
        const auto byte = static_cast<unsigned char>(text[at]);
        const std::size_t length = SequenceLength(text, at);
        if (byte == '\n' && keepLineBreaks) {
            out += '\n';
        } else if (byte == '\\') {
            // Doubling the backslash keeps literal input distinct from the escapes written here.
            out += "\\\\";
        } else if (length == 0 || byte < 0x20 || byte == 0x7F) {
            std::snprintf(escape, sizeof escape, "\\x%02x", byte);
            out += escape;
        } else if (length == 2 && byte == 0xC2 && static_cast<unsigned char>(text[at + 1]) < 0xA0) {
            // U+0080 to U+009F: the C1 controls, CSI among them.
            std::snprintf(escape, sizeof escape, "\\u%04x",
                          static_cast<unsigned char>(text[at + 1]));
            out += escape;
        } else {
            out.append(text.substr(at, length));
        }
        // A malformed byte is skipped alone, so a valid sequence right after it survives.
        at += length == 0 ? 1 : length;
    }
    return out;
}

}  // namespace

std::string ForTerminal(std::string_view text) {
    return Escaped(text, false);
}

std::string LinesForTerminal(std::string_view text) {
    return Escaped(text, true);
}

}  // namespace tonvara
