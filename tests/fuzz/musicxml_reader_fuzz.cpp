// A MusicXML file (plain or zipped) comes from any notation program: whatever it holds must give
// a score whose every note has a length and a pitch inside the note table, or one message.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "music/note_table.h"
#include "score/musicxml_reader.h"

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
