#pragma once
// The samples that --input-file puts in place of the microphone, read for capture to loop.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tonvara {

// The file's samples in the analysis format, or none (with no option: an empty vector). When
// the file cannot be used, one line goes to stderr and nothing comes back; a note about
// damaged data passed over goes to stderr too.
std::optional<std::vector<std::int16_t>> InputFileSamples(const std::string& path);

}  // namespace tonvara
