#pragma once
// Names from outside the program (a device's, a file's, a command-line argument) as a terminal
// may safely show them: control characters would move the cursor, clear the screen or retitle
// the window, so they are written as escapes instead ("\x1b", "\u009b"), as are bytes that are
// not UTF-8; a backslash is doubled, so an escape in the name itself stays readable as such.
// Plain C++; any thread.

#include <string>
#include <string_view>

namespace tonvara {

std::string ForTerminal(std::string_view text);

// The same for a whole message of lines: its line breaks are kept.
std::string LinesForTerminal(std::string_view text);

}  // namespace tonvara
