// Entry point: the terminal modes run here, on the core libraries alone; the windowed tuner is a
// program of its own that this one hands over to.

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "analysis/fftw_wisdom.h"
#include "app/core/command_line.h"
#include "app/core/profile_store.h"
#include "app/core/settings.h"
#include "headless/analyze_mode.h"
#include "headless/listen_mode.h"
#include "headless/notes_mode.h"
#include "headless/practice_report.h"
#include "headless/score_report.h"
#include "platform/pulse_audio_device.h"
#include "player/input_file_samples.h"
#include "window_program.h"

namespace {

using namespace tonvara;

// The key the window keeps for its graph, for a report or a note table that names none.
MusicKey StoredKey() {
    ProfileStore store;
    return Settings(store).SetupAtStart().key;
}

int RunHeadless(const CommandLine& line) {
    // Loaded before any transform is planned. The terminal modes plan as they start and a
    // short analysis would wait longer for measuring than it gains: only the window measures.
    RunWisdom wisdom(WisdomPath(std::getenv("XDG_CACHE_HOME"), std::getenv("HOME")));
    if (line.mode == RunMode::Analyze) {
        const MusicKey key = line.key ? *line.key : line.report || line.notes ? StoredKey() : kKeyC;
        if (line.report) {
            return RunReportMode(line.analyzePath, key, line.a4, line.profile, line.droneNote);
        }
        if (line.notes) {
            return RunNotesMode(line.analyzePath, key, line.a4, line.profile, line.droneNote);
        }
        if (!line.scorePath.empty()) {
            return RunScoreMode(line.analyzePath, line.scorePath, line.a4, line.profile,
                                line.droneNote);
        }
        return RunAnalyzeMode(line.analyzePath, line.a4, line.analysisMode, line.hop,
                              {.profile = line.profile, .key = key}, line.droneNote);
    }
    std::optional<std::vector<std::int16_t>> inputSamples = InputFileSamples(line.inputFile);
    if (!inputSamples) {
        return 1;
    }
    StreamMessageSink errors(std::cerr);
    PulseAudioDevices devices(errors, {}, std::move(*inputSamples));
    return RunListenMode(devices, line.device, line.listenSeconds, std::cout, std::cerr,
                         {.freqOfA4 = line.a4, .mode = line.analysisMode});
}

}  // namespace

int main(int argc, char** argv) {
    const CommandLine line = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    if (!line.error.empty()) {
        std::fprintf(stderr, "tonvara: %s (see tonvara --help)\n", line.error.c_str());
        return 2;
    }
    switch (line.mode) {
        case RunMode::Help:
            std::fputs(HelpText().c_str(), stdout);
            return 0;
        case RunMode::Version:
            std::printf("%s\n", VersionText().c_str());
            return 0;
        case RunMode::Analyze:
        case RunMode::Listen:
            return RunHeadless(line);
        case RunMode::Gui:
            break;
    }
    return RunWindowProgram(argv);
}
