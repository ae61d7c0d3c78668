// Names from outside reach the terminal with their control characters escaped: a device named
// with escape codes once cleared the screen of whoever listed it.
#include "platform/terminal_text.h"

#include <gtest/gtest.h>

namespace tonvara {
namespace {

TEST(ForTerminal, EscapesControlsAndWhatIsNotUtf8AndKeepsTheRest) {
    const struct {
        std::string_view name;
        std::string_view shown;
    } cases[] = {
        {"alsa_input.usb-Blue_Yeti", "alsa_input.usb-Blue_Yeti"},
        {"Mikrofon für 二胡 (USB)", "Mikrofon für 二胡 (USB)"},
        {"\x1b[2J\x1b]0;owned\x07", "\\x1b[2J\\x1b]0;owned\\x07"},
        {"tab\there\nnewline\r", "tab\\x09here\\x0anewline\\x0d"},
        {"del\x7f", "del\\x7f"},
        {"csi\xc2\x9b"
         "31m",
         "csi\\u009b31m"},                 // U+009B, the one-byte CSI
        {"bad\xff\xc3", "bad\\xff\\xc3"},  // not UTF-8, and a sequence cut short
        {"back\\x1b", "back\\\\x1b"},      // an escape already in the name stays one
    };
    for (const auto& c : cases)
        EXPECT_EQ(ForTerminal(c.name), c.shown) << c.shown;
    EXPECT_EQ(LinesForTerminal("Cannot create\n/tmp/\x1b[31m.wav"),
              "Cannot create\n/tmp/\\x1b[31m.wav");
}

}  // namespace
}  // namespace tonvara
