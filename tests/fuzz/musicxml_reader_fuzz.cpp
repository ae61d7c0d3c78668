// A MusicXML file (plain or zipped) comes from any notation program: whatever it holds must give
// a score whose every note has a length and a pitch inside the note table, or one message; and
// its repeats and endings must be played to an end, each bar a bounded number of times.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "music/note_table.h"
#include "score/musicxml_reader.h"
#include "score/performance.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tonvara;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    // Both readers see every input: the first byte would otherwise choose one of them.
    const ScoreReadResult results[] = {ParseMusicXml(bytes), ParseCompressedMusicXml(bytes)};
    for (const ScoreReadResult& result : results) {
        if (!result.score) {
            if (result.fault.message.empty()) {
                std::abort();
            }
            continue;
        }
        // An ending names at most 16 passes, and each pass goes round its repeat once.
        const Performance performance = Perform(*result.score);
        if (performance.bars.size() > 17 * result.score->bars.size()) {
            std::abort();
        }
        for (const Bar& bar : result.score->bars) {
            for (const ScoreNote& note : bar.notes) {
                if (note.ticks <= 0 || (!note.rest && (note.Note() < kFirstNamedNote ||
                                                       note.Note() > kLastNamedNote))) {
                    std::abort();
                }
            }
        }
    }
    return 0;
}
