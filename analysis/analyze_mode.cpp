/*
 * Checks the reference pitch, loads the file, sets up the notes and writes the table, returning 0
 * on success and 1 on any failure, with a message for a bad pitch or file.
 */
#include "analysis/analyze_mode.h"

#include <cmath>
#include <iostream>

#include "analysis/analysis_table.h"
#include "analysis/note_table.h"
#include "player/audio_file_loader.h"

namespace tonvara {
namespace {

// The range the parameter dialog allows for the reference A4.
constexpr double kLowestA4 = 435.0;
constexpr double kHighestA4 = 445.0;

}  // namespace

int RunAnalyzeMode(const std::string& path, double a4, std::ostream& out, std::ostream& err) {
    // NaN would pass both range comparisons, hence the separate finite test.
    if (!std::isfinite(a4) || a4 < kLowestA4 || a4 > kHighestA4) {
        err << "tonvara: the reference A4 must lie between 435 and 445 Hz.\n";
        return 1;
    }
    std::string error;
    const auto samples = ReadAudioFileAsAnalysisSamples(path, error);
    if (!samples) {
        err << "tonvara: " << path << ": " << error << "\n";
        return 1;
    }
    // Set before the table is built and the analyser made, as both take Doreme().
    Doreme().SetFreqOfA4(a4);
    BuildNoteTable(Doreme());
    WriteAnalysisTable(*samples, out);
    out.flush();
    // The flush above brings out late write errors, so they reach the exit code.
    return out ? 0 : 1;
}

int RunAnalyzeMode(const std::string& path, double a4) {
    return RunAnalyzeMode(path, a4, std::cout, std::cerr);
}

}  // namespace tonvara
