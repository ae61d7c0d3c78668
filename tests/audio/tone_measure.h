#pragma once
// Measures the pitch of played samples with the program's own headless analysis: the samples
// go to a WAV file and every 8192-sample block is analysed as the live tuner would.

#include <cstdint>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/analyze_mode.h"
#include "analysis/note_table.h"
#include "audio/wav_file.h"

namespace tonvara::test {

// The f0_hz column of a headless analysis table, one value per block.
inline std::vector<double> F0Column(const std::string& table) {
    std::istringstream lines(table);
    std::string line;
    std::getline(lines, line);  // column titles
    std::vector<double> fundamentals;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string block, time, f0;
        std::getline(fields, block, '\t');
        std::getline(fields, time, '\t');
        std::getline(fields, f0, '\t');
        fundamentals.push_back(std::stod(f0));
    }
    return fundamentals;
}

// Fundamental in Hz of each whole 8192-sample block of samples (0 where none was found).
inline std::vector<double> BlockFundamentals(const std::vector<std::int16_t>& samples,
                                             const std::filesystem::path& scratchFile) {
    if (WriteWavFile(scratchFile.string(), samples) != WavWriteResult::Ok)
        return {};
    std::ostringstream out, err;
    RunAnalyzeMode(scratchFile.string(), Doreme().FreqOfA4(), AnalysisMode::Classic, out, err);
    return F0Column(out.str());
}

}  // namespace tonvara::test
