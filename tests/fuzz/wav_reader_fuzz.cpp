// libFuzzer harness: the WAV reader (integer, floating point and WAVE_FORMAT_EXTENSIBLE, any
// channel count, open-ended data chunks) on any bytes under the analysis limit, then the analysis
// conversion and a snippet from the middle of whatever it accepted, and the analysis's own
// reading piece by piece, which must give the whole conversion's samples one for one.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "player/analysis_sample_stream.h"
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
    const std::optional<std::vector<std::int16_t>> whole = ToAnalysisSamples(*result.clip, error);
    std::array<std::int16_t, 64> snippet{};
    CutAnalysisSnippet(*result.clip, result.clip->data.size() / 2, snippet);

    const std::unique_ptr<AnalysisSampleStream> stream = AnalysisSampleStream::Open(
        std::make_unique<MemoryByteSource>(std::span(data, size)), {.wav = true}, error);
    if (whole && !stream)
        std::abort();
    if (!whole || !stream)
        return 0;
    // In pieces of an awkward length, and asking for one sample more than there is.
    std::vector<std::int16_t> read(whole->size() + 1);
    std::size_t got = 0;
    while (got < read.size()) {
        const std::size_t n = stream->Read(
            std::span(read).subspan(got, std::min<std::size_t>(997, read.size() - got)));
        if (n == 0)
            break;
        got += n;
    }
    if (got != whole->size() || !std::equal(whole->begin(), whole->end(), read.begin()))
        std::abort();
    return 0;
}
