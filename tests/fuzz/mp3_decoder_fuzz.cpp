// libFuzzer harness: the MP3 reader's steps (tag skip, frame header check, conversion) on any
// bytes, then a snippet from the middle of whatever was decoded.
//
// The decoder turns a few kilobytes of frames into megabytes of sound, which would make each
// run take milliseconds; the conversion is therefore given a limit of 64 KiB here, which also
// exercises the path that refuses an oversized result. DecodeMp3 itself is these same steps
// with the clip limit. The whole-clip analysis conversion is left to the WAV harness.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "player/analysis_snippet.h"
#include "player/mp3_converter.h"
#include "player/mp3_header.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tonvara;
    const std::span<const std::uint8_t> file(data, size);
    const std::uint64_t start = Mp3AudioStart(file);
    if (start >= file.size()) {
        return 0;
    }
    const std::span<const std::uint8_t> audio = file.subspan(start);
    if (!ReadMp3FrameHeader(audio)) {
        return 0;
    }
    const Mp3Conversion conversion = ConvertMp3(audio, 1 << 16);
    if (conversion.outcome == Mp3Conversion::kConverted) {
        std::array<std::int16_t, 64> snippet{};
        CutAnalysisSnippet(conversion.clip, conversion.clip.data.size() / 2, snippet);
    }
    return 0;
}
