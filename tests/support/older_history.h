#pragma once
// A practice history as the release before figures were kept from equal temperament left it
// (version 4): its tables, in WAL mode as it ran them, its cents from the references of each
// session's profile and its note times from the program's start. Each session holds the 3 of
// its key (step 4 in octave 4: F#4 under 1 = D, B4 under 1 = G) played twice at -12 cents from
// its reference, at 100.5 and 102 s of the program, and that degree's figures: count 2, 1.6 s,
// mean -12, spread 1.5, trend 0.25, three readings in the histogram's bin of -12 cents. One
// training run of one note, scored -4, goes with them.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "music/key.h"

namespace tonvara::test {

struct OlderSession {
    std::int64_t id;
    MusicKey key;
    std::string profile;  // as the history names it: "equal", "just", "custom", a Scala path
};

// Session n starts n minutes after startMs. False (with a line on stderr) if it cannot be
// written.
bool WriteFourthVersionHistory(const std::filesystem::path& path,
                               const std::vector<OlderSession>& sessions, std::int64_t startMs);

}  // namespace tonvara::test
