// A Scala file comes from wherever the player found it: whatever it holds must give a scale or
// one message, never a crash, and a scale it gives must keep every step within its bound.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "music/scala_scale.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto scale = tonvara::ParseScala(text, error);
    if (scale) {
        for (const double offset : scale->offsets) {
            if (!(std::abs(offset) < tonvara::kMaxStepOffsetCents)) {
                std::abort();
            }
        }
    } else if (error.empty() || error.find('\n') != std::string::npos) {
        std::abort();
    }
    return 0;
}
