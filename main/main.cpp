// Entry point: the headless modes run without any window system; everything else is the
// windowed tuner.

#include <QApplication>
#include <QMetaObject>
#include <QPointer>
#include <cstdio>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "analysis/analyze_mode.h"
#include "analysis/spectrum_analyzer.h"
#include "app/command_line.h"
#include "app/display_check.h"
#include "app/message_box_sink.h"
#include "app/profile_store.h"
#include "app/termination_signals.h"
#include "app/tonvara_app.h"
#include "audio/listen_mode.h"
#include "audio/tone_player.h"
#include "desktop/desktop_identity.h"
#include "metronome/metronome_engine.h"
#include "metronome/metronome_options.h"
#include "platform/mic_volume.h"
#include "platform/pulse_audio_device.h"
#include "player/audio_file_loader.h"
#include "player/file_play_thread.h"
#include "ui/control_panel.h"
#include "ui/graph_view.h"
#include "ui/metronome_dialog.h"
#include "ui/panel_resources.h"
#include "ui/player_dialog.h"
#include "ui/scale_layer.h"
#include "ui/scale_train_dialog.h"
#include "ui/set_bar.h"

namespace {

using namespace tonvara;

// --input-file: capture hears the file, looped, instead of the microphone. False (with one
// line on stderr) when the file cannot be used.
bool UseInputFile(const std::string& path) {
    if (path.empty()) {
        return true;
    }
    std::string error;
    std::optional<std::vector<std::int16_t>> samples = ReadAudioFileAsAnalysisSamples(path, error);
    if (!samples || samples->empty()) {
        std::fprintf(stderr, "tonvara: %s: %s\n", path.c_str(),
                     samples ? "no samples" : error.c_str());
        return false;
    }
    UseCaptureSamples(std::move(*samples));
    return true;
}

// The panes of the main window, the tool windows the panel opens, and the audio stop and
// start-up level around them. The metronome engine outlives the hooks.
AppHooks WindowHooks(MetronomeEngine& metronome) {
    // Both panes live as long as the frame, which the hooks never outlive.
    auto panel = std::make_shared<QPointer<CTonvaraDlg>>();
    auto metronomeWindow = std::make_shared<QPointer<CChachachachaDlg>>();
    AppHooks hooks;
    hooks.panes.makeControlPanel = [panel, metronomeWindow, &metronome](QWidget* parent) {
        PanelHooks panelHooks;
        panelHooks.openMetronome = [panel, metronomeWindow, &metronome] {
            if (*panel) {
                OpenMetronomeDialog(*metronomeWindow, metronome, (*panel)->window());
            }
        };
        *panel = new CTonvaraDlg(parent, std::move(panelHooks));
        return panel->data();
    };
    hooks.panes.makeGraphView = [panel](QWidget* parent) {
        auto* graph = new CGraphView(parent);
        graph->SetNoteClickListener([panel] {
            if (*panel) {
                (*panel)->OnNoteClickStarts();
            }
        });
        return graph;
    };
    hooks.panes.stopAudio = [panel] {
        if (*panel) {
            (*panel)->StopAudio();
        }
    };
    hooks.applyStartupLevel = [] { CMicVolume().ApplyStartupLevel(); };
    return hooks;
}

// The tools the control bar opens. Each keeps its one window in a pointer of its own, emptied
// when the window goes.
void InstallToolOpeners() {
    auto scaleTraining = std::make_shared<QPointer<CDlgScaleTrain>>();
    SetBarTools().openScaleTraining = [scaleTraining](QWidget* parent) {
        OpenScaleTraining(
            *scaleTraining, Tones(), [] { return Analyzer().ReadPitchReading(); }, parent);
    };
}

int RunWindowed(int argc, char** argv, const CommandLine& line) {
    if (!DisplayAvailable()) {
        std::fprintf(stderr, "%s\n", kNoDisplayMessage);
        return 1;
    }
    if (!UseInputFile(line.inputFile)) {
        return 1;
    }
    QApplication qtApp(argc, argv);
    PresentToDesktop();
    InitPanelResources();
    InitGraphResources();
    MessageBoxSink boxes;
    InstallMessageSink(&boxes);
    InstallToolOpeners();
    // A lost sound server is reported from the UI thread, whichever thread notices it.
    SetServerLossExecutor([](std::function<void()> notice) {
        QMetaObject::invokeMethod(qApp, std::move(notice), Qt::QueuedConnection);
    });

    // Outlives every window that drives it.
    MetronomeEngine metronome(MetronomeOpts());
    // The playback thread outlives every window; the player window, opened from the control
    // bar, exists at most once.
    CFilePlayThread playThread(AudioDevices(), PlayerFeed());
    QPointer<CDlgPlayer> playerWindow;
    SetBarTools().openPlayer = [&playThread, &playerWindow](QWidget* parent) {
        OpenPlayerWindow(playerWindow, playThread, parent);
    };

    int status = 0;
    {
        CTonvaraApp app(line, WindowHooks(metronome), Profile());
        // In place before start-up. A signal may arrive while a message box of start-up waits
        // for an answer (no sound server, say): it is dismissed, and the loop never starts.
        bool terminated = false;
        const TerminationSignals closeOnSignal([&app, &terminated] {
            terminated = true;
            for (QWidget* window : QApplication::topLevelWidgets()) {
                if (window->isModal() && window->isVisible()) {
                    window->close();
                }
            }
            if (app.MainFrame() != nullptr) {
                app.MainFrame()->close();
            }
        });
        if (app.InitInstance() && !terminated) {
            QApplication::exec();
        }
        status = app.ExitInstance();
    }
    SetBarTools().openPlayer = nullptr;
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
            if (!UseInputFile(line.inputFile)) {
                return 1;
            }
            return RunListenMode(line.listenSeconds, std::cout, std::cerr);
        case RunMode::Gui:
            break;
    }
    return RunWindowed(argc, argv, line);
}
