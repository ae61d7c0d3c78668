/*
 * Formats readings as tab-separated text. Both tables get their first six columns from one helper
 * that leaves the line open, so the classic writer ends it at once and the precision writer first
 * adds its two vibrato columns.
 */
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

namespace {

// The line's first six columns, without its end.
std::string CommonColumns(std::size_t line, std::size_t startSample, const PitchReading& reading) {
    const std::string name =
        reading.hasPitch ? std::string(NoteDisplayName(reading.noteIndex)) : "-";
    char text[160];
    // snprintf cuts an overlong line short instead of writing past the buffer.
    std::snprintf(text, sizeof text, "%zu\t%.6f\t%.3f\t%d\t%s\t%.3f", line,
                  static_cast<double>(startSample) / kSampleRate, reading.Current(),
                  reading.noteIndex, name.c_str(), reading.deviationCents);
    return text;
}

}  // namespace

void WriteTsvLine(std::ostream& out, std::size_t block, const PitchReading& reading) {
    // Blocks lie end to end here, so block 2 starts at sample 16384 and its time reads 0.371519.
    out << CommonColumns(block, block * kBlockSamples, reading) << '\n';
}

void WritePrecisionTsvHeader(std::ostream& out) {
    out << "block\ttime\tf0_hz\tnote\tname\tcents\tvib_rate_hz\tvib_width_cents\n";
}

void WritePrecisionTsvLine(std::ostream& out, std::size_t line, std::size_t startSample,
                           const PitchReading& reading) {
    char vibrato[64];
    std::snprintf(vibrato, sizeof vibrato, "\t%.3f\t%.3f\n", reading.vibratoRateHz,
                  reading.vibratoWidthCents);
    out << CommonColumns(line, startSample, reading) << vibrato;
}

}  // namespace tonvara
