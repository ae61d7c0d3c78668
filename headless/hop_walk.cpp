#include "headless/hop_walk.h"

#include <algorithm>
#include <vector>

namespace tonvara {
namespace {

// Samples asked of the source at a time.
constexpr std::size_t kPiece = 16384;

}  // namespace

std::size_t AnalyseEveryHop(const PullSamples& pull, std::size_t hop, BlockAnalysis& analysis,
                            const HopListener& each) {
    hop = std::max<std::size_t>(hop, 1);
    // held[begin, end) are the samples from `heldFirst` on that a window still needs:
    //
    //   held: | spent ... | next window ...... | free for the next piece |
    //         0         begin                 end                  held.size()
    std::vector<std::int16_t> held(2 * kBlockSamples + kPiece);
    std::size_t begin = 0;
    std::size_t end = 0;
    std::uint64_t heldFirst = 0;
    std::uint64_t next = 0;  // the first sample of the next window
    std::size_t lines = 0;
    for (;;) {
        while (end - begin >= kBlockSamples) {
            each(lines++, next,
                 analysis.AnalyseWindow(std::span(held).subspan(begin).first<kBlockSamples>(),
                                        next));
            next += hop;
            const std::size_t spent =
                static_cast<std::size_t>(std::min<std::uint64_t>(next - heldFirst, end - begin));
            begin += spent;
            heldFirst += spent;
        }
        if (held.size() - end < kPiece) {
            std::copy(held.begin() + static_cast<std::ptrdiff_t>(begin),
                      held.begin() + static_cast<std::ptrdiff_t>(end), held.begin());
            end -= begin;
            begin = 0;
        }
        const std::size_t got = pull(std::span(held).subspan(end, kPiece));
        if (got == 0) {
            return lines;
        }
        end += got;
        // A hop longer than a window passes over samples no window holds.
        const std::size_t skipped =
            static_cast<std::size_t>(std::min<std::uint64_t>(next - heldFirst, end - begin));
        begin += skipped;
        heldFirst += skipped;
    }
}

}  // namespace tonvara
