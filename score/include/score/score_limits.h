#pragma once
// How large a score file may be. A MuseScore export of a 300-bar melody is about 1 MB; a
// larger file is refused unread, and a zip member that unpacks to more is refused unpacked.

#include <cstddef>

namespace tonvara {

inline constexpr std::size_t kMaxScoreFileBytes = 16 * 1024 * 1024;

}  // namespace tonvara
