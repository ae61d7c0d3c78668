/*
 * Reads the analysis samples of one file and reports the reader's note, or the reason for a
 * failure, on stderr.
 */
#include "player/input_file_samples.h"

#include <cstdio>

#include "platform/terminal_text.h"
#include "player/analysis_sample_stream.h"

namespace tonvara {

std::optional<std::vector<std::int16_t>> InputFileSamples(const std::string& path) {
    if (path.empty()) {
        return std::vector<std::int16_t>{};
    }
    std::string error;
    std::string note;
    std::optional<std::vector<std::int16_t>> samples = ReadAnalysisSamples(path, error, note);
    if (!note.empty()) {
        std::fprintf(stderr, "tonvara: %s: %s\n", ForTerminal(path).c_str(), note.c_str());
    }
    // A file that was read but holds no samples fails too, so an empty vector returned means that
    // no path was given.
    if (!samples || samples->empty()) {
        std::fprintf(stderr, "tonvara: %s: %s\n", ForTerminal(path).c_str(),
                     samples ? "no samples" : error.c_str());
        return std::nullopt;
    }
    return samples;
}

}  // namespace tonvara
