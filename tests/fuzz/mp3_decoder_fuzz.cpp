// libFuzzer harness: the MP3 reader (tag skip, frame header check, conversion) on any bytes,
// then the analysis conversion of whatever it decoded.
#include <cstddef>
#include <cstdint>
#include <string>

#include "player/analysis_snippet.h"
#include "player/mp3_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tonvara;
    const ClipReadResult result = DecodeMp3(std::span<const std::uint8_t>(data, size));
    if (result.clip) {
        std::string error;
        ToAnalysisSamples(*result.clip, error);
    }
    return 0;
}
