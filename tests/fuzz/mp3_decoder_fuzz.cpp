// libFuzzer harness: the MP3 reader (tag skip, frame header check, conversion as the bytes are
// read, damage skipped) on any bytes, then a snippet from the middle of whatever was decoded.
//
// The decoder turns a few kilobytes of frames into megabytes of sound, which would make each
// run take milliseconds; the reader is therefore given a limit of 64 KiB and one second here,
// which also exercises both ways of refusing an oversized result. The whole-clip analysis
// conversion is left to the WAV harness.
#include <array>
#include <cstddef>
#include <cstdint>

#include "player/analysis_snippet.h"
#include "player/memory_byte_source.h"
#include "player/mp3_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tonvara;
    MemoryByteSource source({data, size});
    const ClipReadResult result = DecodeMp3(source, ClipLimit{1 << 16, 1});
    if (result.clip) {
        std::array<std::int16_t, 64> snippet{};
        CutAnalysisSnippet(*result.clip, result.clip->data.size() / 2, snippet);
    }
    return 0;
}
