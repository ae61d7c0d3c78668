// A numbered-notation file is typed by anyone: whatever it holds must give a score whose every
// note has a length and a pitch inside the note table, or one fault with its place.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "music/note_table.h"
#include "score/jianpu_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tonvara;
    const ScoreReadResult result =
        ParseJianpuText(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!result.score) {
        if (result.fault.message.empty() || result.fault.line < 1 || result.fault.column < 1) {
            std::abort();
        }
        return 0;
    }
    for (const Bar& bar : result.score->bars) {
        if (bar.FilledTicks() > bar.time.BarTicks()) {
            std::abort();
        }
        for (const ScoreNote& note : bar.notes) {
            if (note.ticks <= 0 ||
                (!note.rest && (note.Note() < kFirstNamedNote || note.Note() > kLastNamedNote))) {
                std::abort();
            }
        }
    }
    return 0;
}
