#pragma once
// A score file of any of the kinds Tonvara reads, told apart by their bytes: a zip is
// compressed MusicXML (.mxl), text starting with "<" is MusicXML, anything else the numbered
// notation of score/jianpu_text.h. Pipes, devices, folders and files over kMaxScoreFileBytes
// are refused unread. Plain C++; any thread.

#include <string>
#include <string_view>

#include "score/score.h"

namespace tonvara {

ScoreReadResult ReadScoreFile(const std::string& path);

// The same for bytes already read.
ScoreReadResult ParseScoreBytes(std::string_view bytes);

}  // namespace tonvara
