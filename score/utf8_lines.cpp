/*
 * Decodes UTF-8 text into numbered lines of characters and turns ranges of them back into UTF-8.
 * SplitUtf8Lines checks each sequence through Decode and stops at the first bad one, so the
 * characters it stores are valid code points that AppendUtf8 can encode without checks of its own.
 */
#include "utf8_lines.h"

namespace tonvara {

namespace {

// The length of the UTF-8 sequence starting with `lead`, 0 when no sequence starts so.
int SequenceLength(unsigned char lead) {
    if (lead < 0x80) {
        return 1;
    }
    // 0x80 to 0xbf are continuation bytes, and 0xc0 and 0xc1 could only begin overlong forms, so
    // none of them starts a sequence.
    if (lead >= 0xc2 && lead <= 0xdf) {
        return 2;
    }
    if (lead >= 0xe0 && lead <= 0xef) {
        return 3;
    }
    if (lead >= 0xf0 && lead <= 0xf4) {
        return 4;
    }
    return 0;
}

// The character at text[at] with its length, or length 0 when the bytes are not UTF-8
// (overlong forms, surrogates and values past U+10FFFF included).
int Decode(std::string_view text, std::size_t at, char32_t& code) {
    const auto lead = static_cast<unsigned char>(text[at]);
    const int length = SequenceLength(lead);
    // The second test catches a sequence cut off by the end of the text, before the loop reads
    // past it.
    if (length == 0 || at + length > text.size()) {
        return 0;
    }
    // The mask keeps the lead byte's payload: 0x1f, 0x0f or 0x07 for lengths 2, 3 and 4. For c3 a9
    // that is 3, and the loop makes it (3 << 6) | 0x29 = 0xe9.
    code = length == 1 ? lead : lead & (0x7f >> length);
    for (int i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[at + i]);
        if ((next & 0xc0) != 0x80) {
            return 0;
        }
        code = (code << 6) | (next & 0x3f);
    }
    // Indexed by length, the smallest value that needs that many bytes: e0 80 80 decodes to 0,
    // below 0x800, and is refused.
    const char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < least[length] || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff)) {
        return 0;
    }
    return length;
}

void AppendUtf8(char32_t code, std::string& out) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xc0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3f));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xe0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3f));
        out += static_cast<char>(0x80 | (code & 0x3f));
    } else {
        out += static_cast<char>(0xf0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3f));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3f));
        out += static_cast<char>(0x80 | (code & 0x3f));
    }
}

}  // namespace

std::string TextLine::Utf8(std::size_t begin, std::size_t end) const {
    std::string out;
    for (std::size_t i = begin; i < end && i < chars.size(); ++i) {
        AppendUtf8(chars[i].code, out);
    }
    return out;
}

// Only the text is folded to lower case, so `ascii` must be given in lower case; a capital in it
// matches nothing.
bool TextLine::StartsWith(std::size_t at, std::string_view ascii) const {
    if (at + ascii.size() > chars.size()) {
        return false;
    }
    for (std::size_t i = 0; i < ascii.size(); ++i) {
        char32_t c = chars[at + i].code;
        if (c >= U'A' && c <= U'Z') {
            c += U'a' - U'A';
        }
        if (c != static_cast<char32_t>(ascii[i])) {
            return false;
        }
    }
    return true;
}

// Lines are appended to `lines`, and those finished before a fault stay there. The last line is
// added even when empty: empty text gives one line, and "a\n" gives two.
bool SplitUtf8Lines(std::string_view text, std::vector<TextLine>& lines, ScoreFault& fault) {
    std::size_t at = text.starts_with("\xef\xbb\xbf") ? 3 : 0;
    TextLine line{1, {}};
    while (at < text.size()) {
        if (text[at] == '\n') {
            // A CR is dropped only just before the LF or at the end of the text; elsewhere it
            // stays as a character.
            if (!line.chars.empty() && line.chars.back().code == U'\r') {
                line.chars.pop_back();
            }
            const int number = line.number + 1;
            lines.push_back(std::move(line));
            line = TextLine{number, {}};
            ++at;
            continue;
        }
        char32_t code = 0;
        const int length = Decode(text, at, code);
        // Counts characters, not bytes, and leaves out a byte-order mark, as that was skipped
        // before the loop.
        const int column = static_cast<int>(line.chars.size()) + 1;
        if (length == 0) {
            fault = {line.number, column, "the text is not UTF-8 here; save the file as UTF-8"};
            return false;
        }
        line.chars.push_back({code, column});
        at += static_cast<std::size_t>(length);
    }
    if (!line.chars.empty() && line.chars.back().code == U'\r') {
        line.chars.pop_back();
    }
    lines.push_back(std::move(line));
    return true;
}

}  // namespace tonvara
