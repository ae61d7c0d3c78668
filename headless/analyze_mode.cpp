#include "headless/analyze_mode.h"

#include <cmath>
#include <iostream>

#include "analysis/block_analysis.h"
#include "headless/analysis_tsv.h"
#include "player/audio_file_loader.h"

namespace tonvara {

int RunAnalyzeMode(const std::string& path, double a4, AnalysisMode mode, std::ostream& out,
                   std::ostream& err, std::size_t hop) {
    if (!std::isfinite(a4) || a4 < kLowestFreqOfA4 || a4 > kHighestFreqOfA4) {
        err << "tonvara: the reference A4 must lie between 435 and 445 Hz.\n";
        return 1;
    }
    std::string error;
    std::string note;
    const auto samples = ReadAudioFileAsAnalysisSamples(path, error, note);
    if (!samples) {
        err << "tonvara: " << path << ": " << error << "\n";
        return 1;
    }
    if (!note.empty())
        err << "tonvara: " << path << ": " << note << "\n";
    const bool precision = mode == AnalysisMode::Precision;
    const std::vector<PitchReading> readings =
        BlockAnalysis({.freqOfA4 = a4, .mode = mode})
            .AnalyseHops(*samples, precision ? hop : kBlockSamples);
    // An empty table alone would look like a file in which nothing was heard.
    if (readings.empty())
        err << "tonvara: " << path << ": shorter than one analysis block (0.186 s)\n";
    if (precision) {
        WritePrecisionTsvHeader(out);
        for (std::size_t line = 0; line < readings.size(); ++line)
            WritePrecisionTsvLine(out, line, line * hop, readings[line]);
    } else {
        WriteTsvHeader(out);
        for (std::size_t block = 0; block < readings.size(); ++block)
            WriteTsvLine(out, block, readings[block]);
    }
    out.flush();
    return out ? 0 : 1;
}

int RunAnalyzeMode(const std::string& path, double a4, AnalysisMode mode, std::size_t hop) {
    return RunAnalyzeMode(path, a4, mode, std::cout, std::cerr, hop);
}

}  // namespace tonvara
