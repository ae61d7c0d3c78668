// Entry point: the headless modes run without any window system; everything else is the
// windowed tuner.

#include <QApplication>
#include <cstdio>
#include <string>
#include <vector>

#include "analysis/analyze_mode.h"
#include "app/command_line.h"
#include "app/display_check.h"
#include "app/message_box_sink.h"
#include "app/profile_store.h"
#include "app/tonvara_app.h"

namespace {

using namespace tonvara;

int RunListen(const CommandLine& line) {
    // The terminal tuner lives in platform/listen_mode.h; until it is wired here, say so.
    (void)line;
    std::fputs("tonvara: --listen is not available in this build\n", stderr);
    return 1;
}

// The panes of the main window and what stops the audio when it closes.
AppHooks WindowHooks() {
    AppHooks hooks;
    // Left: the control panel; right: the scale graph. An empty factory gives an empty pane.
    hooks.panes.makeControlPanel = {};
    hooks.panes.makeGraphView = {};
    hooks.panes.stopAudio = {};
    // Start-up recording level of every capture device (platform/mic_volume.h).
    hooks.applyStartupLevel = {};
    return hooks;
}

int RunWindowed(int argc, char** argv, const CommandLine& line) {
    if (!DisplayAvailable()) {
        std::fprintf(stderr, "%s\n", kNoDisplayMessage);
        return 1;
    }
    QApplication qtApp(argc, argv);
    MessageBoxSink boxes;
    InstallMessageSink(&boxes);

    int status = 0;
    {
        CTonvaraApp app(line, WindowHooks(), Profile());
        if (app.InitInstance()) {
            QApplication::exec();
        }
        status = app.ExitInstance();
    }
    InstallMessageSink(nullptr);
    return status;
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
            return RunAnalyzeMode(line.analyzePath, line.a4);
        case RunMode::Listen:
            return RunListen(line);
        case RunMode::Gui:
            break;
    }
    return RunWindowed(argc, argv, line);
}
