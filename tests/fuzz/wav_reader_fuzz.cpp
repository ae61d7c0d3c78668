// libFuzzer harness: the WAV reader on any bytes, then the analysis conversion and a snippet
// from the middle of whatever it accepted.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "player/analysis_snippet.h"
#include "player/wav_reader.h"
#include "tests/fuzz/memory_source.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tonvara;
    MemoryByteSource source({data, size});
    const ClipReadResult result = ReadWav(source);
    if (!result.clip) {
        return 0;
    }
    std::string error;
    ToAnalysisSamples(*result.clip, error);
    std::array<std::int16_t, 64> snippet{};
    CutAnalysisSnippet(*result.clip, result.clip->data.size() / 2, snippet);
    return 0;
}
