#pragma once
// Scala scale files (.scl) as an intonation profile. The format: lines starting with "!" are
// comments; the first other line describes the scale (it may be empty), the next gives the
// number of pitches, and one line per pitch follows, the unison left out and the octave last.
// A pitch with a "." is in cents (701.955), any other is a ratio (3/2) or a whole number (2);
// anything after the pitch on its line is a label and ignored.
//
// Tonvara takes scales of 7 or 12 pitches repeating at the octave: 12 pitches are the chromatic
// steps above "1", 7 the degrees of the major scale (the chromatic steps between them stay
// equal-tempered). Each pitch must lie within 50 cents of its equal-tempered step.

#include <optional>
#include <string>
#include <string_view>

#include "music/intonation_profile.h"

namespace tonvara {

// Scala files longer than this are refused unread; real ones are a few hundred bytes.
inline constexpr std::size_t kMaxScalaFileBytes = 64 * 1024;

struct ScalaScale {
    std::string description;
    int pitchCount = 0;  // 7 or 12
    StepOffsets offsets{};
};

// The scale in `text`; none when it is malformed, with `error` set to one sentence that starts
// with the line at fault ("line 5: …").
std::optional<ScalaScale> ParseScala(std::string_view text, std::string& error);

// The profile of the scale in the file at `path`, named by that path; none when the file cannot
// be read (not a regular file, too large) or is malformed, with `error` set to one sentence.
std::optional<IntonationProfile> ReadScalaProfile(const std::string& path, std::string& error);

}  // namespace tonvara
