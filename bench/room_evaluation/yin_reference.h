#pragma once
// aubio's yin on a WAV file, as a second opinion: one pitch per block of 8192 samples
// (aubiopitch -p yin -B 8192 -H 8192), 0 where it reads none.

#include <string>
#include <vector>

namespace tonvara::room {

bool YinAvailable();
std::vector<double> YinTrack(const std::string& wavPath);

}  // namespace tonvara::room
