#pragma once
// Text split into lines of characters, each with the column an editor shows it in, so a
// reader can name the place of a fault the way the player sees it.

#include <string>
#include <string_view>
#include <vector>

#include "score/score.h"

namespace tonvara {

struct TextChar {
    char32_t code = 0;
    int column = 0;  // 1-based, one per character
};

struct TextLine {
    int number = 0;  // 1-based
    std::vector<TextChar> chars;

    // The characters [begin, end) as UTF-8.
    std::string Utf8(std::size_t begin, std::size_t end) const;
    // Whether the characters from `at` spell `ascii`, in either case.
    bool StartsWith(std::size_t at, std::string_view ascii) const;
};

// The lines of UTF-8 text (LF or CR LF ends; a byte-order mark at the start is passed over);
// false with the fault's place when the text is not UTF-8.
bool SplitUtf8Lines(std::string_view text, std::vector<TextLine>& lines, ScoreFault& fault);

}  // namespace tonvara
