// The wisdom file is read at every start, from a folder the user (or anything else) may write
// to: whatever it holds must not crash FFTW's reader, nor leave wisdom that crashes a plan.

#include <fftw3.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "analysis/block_transform.h"
#include "analysis/fftw_wisdom.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Most inputs get the right first line, so that they reach FFTW's own reader; those that
    // start with '#' are taken whole, foreign first lines and all.
    const std::string input(reinterpret_cast<const char*>(data), size);
    std::string text = input;
    if (input.empty() || input[0] != '#') {
        const std::string ours = tonvara::ExportWisdomText();
        text = ours.substr(0, ours.find('\n') + 1) + input;
    }
    if (tonvara::ImportWisdomText(text)) {
        const tonvara::FrameTransform transform;
        fftw_forget_wisdom();
    }
    return 0;
}
