// libFuzzer harness: the MP3 reader (tag skip, frame header check, conversion as the bytes are
// read, damage skipped) on any bytes, then a snippet from the middle of whatever was decoded.
//
// The decoder turns a few kilobytes of frames into megabytes of sound, which would make each
// run take milliseconds; the reader is therefore given a limit of 64 KiB and one second here,
// which also exercises both ways of refusing an oversized result. The analysis's own reading,
// piece by piece, must give what the conversion of that clip gives, one sample for one.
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
#include "player/mp3_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tonvara;
    MemoryByteSource source({data, size});
    const ClipReadResult result = DecodeMp3(source, ClipLimit{1 << 16, 1});
    if (!result.clip)
        return 0;
    std::array<std::int16_t, 64> snippet{};
    CutAnalysisSnippet(*result.clip, result.clip->data.size() / 2, snippet);

    std::string error;
    const std::optional<std::vector<std::int16_t>> whole = ToAnalysisSamples(*result.clip, error);
    const std::unique_ptr<AnalysisSampleStream> stream = AnalysisSampleStream::Open(
        std::make_unique<MemoryByteSource>(std::span(data, size)), {.mp3 = true}, error);
    if (!whole || !stream)
        std::abort();
    // A clip is the whole sound, within the limit: the stream gives it sample for sample.
    std::vector<std::int16_t> read(whole->size());
    std::size_t got = 0;
    while (got < read.size()) {
        const std::size_t n = stream->Read(
            std::span(read).subspan(got, std::min<std::size_t>(997, read.size() - got)));
        if (n == 0)
            break;
        got += n;
    }
    if (got != whole->size() || read != *whole)
        std::abort();
    return 0;
}
