// libFuzzer harness: the WAV reader (integer, floating point and WAVE_FORMAT_EXTENSIBLE, any
// channel count, open-ended data chunks) on any bytes under the analysis limit, then the analysis
// conversion and a snippet from the middle of whatever it accepted.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "player/analysis_snippet.h"
#include "player/memory_byte_source.h"
#include "player/wav_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tonvara;
    MemoryByteSource source({data, size});
    const ClipReadResult result = ReadWav(source, kAnalysisClipLimit);
    if (!result.clip) {
        return 0;
    }
    std::string error;
    ToAnalysisSamples(*result.clip, error);
    std::array<std::int16_t, 64> snippet{};
    CutAnalysisSnippet(*result.clip, result.clip->data.size() / 2, snippet);
    return 0;
}
