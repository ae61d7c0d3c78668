#pragma once
// How the practice history names a session's intonation profile: "equal", "pythagorean",
// "just", "custom", or a Scala file's path. Only the name is kept, not the offsets.

#include <string>

#include "music/intonation_profile.h"

namespace tonvara {

std::string ProfileRecordName(const IntonationProfile& profile);
// The profile a history names by its record name; its offsets are not kept there, only what
// names it.
IntonationProfile ProfileOfRecord(const std::string& record);

}  // namespace tonvara
