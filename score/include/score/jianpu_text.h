#pragma once
// Tonvara's plain-text numbered notation, to be typed in any editor (UTF-8). The README has the
// whole description and an example; in short:
//
//   % a comment runs to the end of its line
//   title: 茉莉花
//   1=D 2/4 ♩=60 15弦
//   | 3 3_5_ | 6_ 1'_ 1'_ 6_ | 5 5_ 6_ | 5 - :|
//
// A line holding "=" or "/" (or starting with "title:") is a header line: the key ("1=D",
// "1=bB", "1=F#"), the time ("3/4"), the tempo in quarters a minute ("♩=72" or "q=72") and the
// string mode ("15弦" or "strings=15"), any of them, in any order; one between music lines
// changes what follows from the next bar on. Every other line is music: degrees 1–7 (0 a
// rest), a sharp or flat before ("#4", "b7", "♯", "♭"), octave marks after (' up, , down),
// underlines for eighths and sixteenths ("5_", "5__"), dots ("5.", "5_."), "-" holding a
// quarter note one more quarter, "~" tying a note to the next of the same pitch, and bar lines
// "|", "||", "|:", ":|", ":|:". Notes may be written together ("3_5_") or apart.

#include <string_view>

#include "score/score.h"

namespace tonvara {

// The score written in `text`, or the first fault in it, with its line and column.
ScoreReadResult ParseJianpuText(std::string_view text);

}  // namespace tonvara
