#include "headless/analysis_tsv.h"

#include <cstdio>
#include <ostream>
#include <string>

#include "analysis/analysis_sizes.h"
#include "music/note_table.h"

namespace tonvara {

void WriteTsvHeader(std::ostream& out) {
    out << "block\ttime\tf0_hz\tnote\tname\tcents\n";
}

void WriteTsvLine(std::ostream& out, std::size_t block, const PitchReading& reading) {
    const std::string name =
        reading.hasPitch ? std::string(NoteDisplayName(reading.noteIndex)) : "-";
    char line[160];
    std::snprintf(line, sizeof line, "%zu\t%.6f\t%.3f\t%d\t%s\t%.3f\n", block,
                  static_cast<double>(block * kBlockSamples) / kSampleRate, reading.Current(),
                  reading.noteIndex, name.c_str(), reading.deviationCents);
    out << line;
}

}  // namespace tonvara
