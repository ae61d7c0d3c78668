// Entry point: the headless modes run without any window system; everything else is the
// windowed tuner.

#include <QApplication>
#include <QPointer>
#include <cstdio>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/display_check.h"
#include "app/message_box_sink.h"
#include "app/profile_store.h"
#include "app/settings.h"
#include "app/termination_signals.h"
#include "app/tonvara_app.h"
#include "app/ui_loop.h"
#include "app/ui_notice_loop.h"
#include "audio/audio_engine.h"
#include "desktop/desktop_identity.h"
#include "headless/analyze_mode.h"
#include "headless/listen_mode.h"
#include "platform/pulse_audio_device.h"
#include "player/audio_file_loader.h"
#include "ui/control_panel.h"
#include "ui/dlg_set.h"
#include "ui/engine_parameter_hooks.h"
#include "ui/graph_view.h"
#include "ui/metronome_dialog.h"
#include "ui/panel_resources.h"
#include "ui/player_dialog.h"
#include "ui/scale_layer.h"
#include "ui/scale_train_dialog.h"
#include "ui/set_bar.h"

namespace {

using namespace tonvara;

// --input-file: the samples capture hears, looped, instead of the microphone; none without the
// option. Nothing (with one line on stderr) when the file cannot be used.
std::optional<std::vector<std::int16_t>> InputFileSamples(const std::string& path) {
    if (path.empty()) {
        return std::vector<std::int16_t>{};
    }
    std::string error;
    std::string note;
    std::optional<std::vector<std::int16_t>> samples =
        ReadAudioFileAsAnalysisSamples(path, error, note);
    if (!note.empty()) {
        std::fprintf(stderr, "tonvara: %s: %s\n", path.c_str(), note.c_str());
    }
    if (!samples || samples->empty()) {
        std::fprintf(stderr, "tonvara: %s: %s\n", path.c_str(),
                     samples ? "no samples" : error.c_str());
        return std::nullopt;
    }
    return samples;
}

// The panes of the main window, the tool windows the panel opens, and the audio stop and
// start-up level around them. The engine and the graph options outlive the hooks.
AppHooks WindowHooks(AudioDeviceFactory& devices, AudioEngine& engine, GraphOptions& graphOptions) {
    // Both panes live as long as the frame, which the hooks never outlive.
    auto panel = std::make_shared<QPointer<CTonvaraDlg>>();
    auto graphView = std::make_shared<QPointer<CGraphView>>();
    auto metronomeWindow = std::make_shared<QPointer<CChachachachaDlg>>();
    AppHooks hooks;
    hooks.panes.makeControlPanel = [panel, graphView, metronomeWindow, &devices,
                                    &engine](QWidget* parent) {
        PanelHooks panelHooks;
        const auto scaleChanged = [graphView] {
            if (*graphView) {
                (*graphView)->MarkScaleDirty();
            }
        };
        panelHooks.scaleChanged = scaleChanged;
        panelHooks.runParameterDialog = [panel, scaleChanged, &devices, &engine] {
            return RunParameterDialog(engine.Options(), devices,
                                      EngineParameterHooks(engine, scaleChanged), *panel);
        };
        panelHooks.openMetronome = [panel, metronomeWindow, &engine] {
            if (*panel) {
                OpenMetronomeDialog(*metronomeWindow, engine.Metronome(), engine.UiLoop(),
                                    (*panel)->window());
            }
        };
        *panel = new CTonvaraDlg(engine, parent, std::move(panelHooks));
        return panel->data();
    };
    hooks.panes.makeGraphView = [panel, graphView, &engine, &graphOptions](QWidget* parent) {
        auto* graph = new CGraphView(engine, graphOptions, parent);
        *graphView = graph;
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
    hooks.applyStartupLevel = [&devices] { devices.CreateMixer()->ApplyStartupLevel(); };
    return hooks;
}

// The tools the control bar opens, on the engine's players and analysis. Each keeps its one
// window in a pointer of its own, emptied when the window goes. The engine outlives the openers.
void InstallToolOpeners(AudioEngine& engine) {
    auto scaleTraining = std::make_shared<QPointer<CDlgScaleTrain>>();
    SetBarTools().openScaleTraining = [scaleTraining, &engine](QWidget* parent) {
        OpenScaleTraining(
            *scaleTraining, engine.Tones(),
            [&engine] { return engine.Analyzer().ReadPitchReading(); }, parent);
    };
    auto playerWindow = std::make_shared<QPointer<CDlgPlayer>>();
    SetBarTools().openPlayer = [playerWindow, &engine](QWidget* parent) {
        OpenPlayerWindow(*playerWindow, engine.PlayThread(), parent);
    };
}

int RunWindowed(int argc, char** argv, const CommandLine& line) {
    if (!DisplayAvailable()) {
        std::fprintf(stderr, "%s\n", kNoDisplayMessage);
        return 1;
    }
    std::optional<std::vector<std::int16_t>> inputSamples = InputFileSamples(line.inputFile);
    if (!inputSamples) {
        return 1;
    }
    QApplication qtApp(argc, argv);
    PresentToDesktop();
    InitPanelResources();
    InitGraphResources();
    MessageBoxSink boxes;
    InstallMessageSink(&boxes);
    // A lost sound server is reported from the UI thread, whichever thread notices it.
    SetServerLossExecutor(PostToUiLoop);

    // Device notices reach the UI thread through this, so it outlives the devices and the engine.
    UiNoticeLoop deviceNotices;
    // The sound server's devices, the one audio engine on them, and what the windows keep
    // beside it; the windows get them by reference and go first.
    PulseAudioDevices devices(std::move(*inputSamples));
    AudioEngine engine(devices, deviceNotices.Executor());
    engine.Analyzer().SetAnalysisMode(ReadAnalysisMode());
    GraphOptions graphOptions;
    InstallToolOpeners(engine);
    int status = 0;
    {
        CTonvaraApp app(
            line, WindowHooks(devices, engine, graphOptions),
            AppSettings{&Profile(), &engine.Doreme(), &engine.Options(), &graphOptions});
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
    // Teardown, in this order, all before QApplication goes: the windows have gone with the
    // application object (capture and playback stopped as the main window closed, the settings
    // saved); the control bar's tool openers are withdrawn; the engine stops whatever still runs
    // (capture, playback thread, players, metronome) and its analysis worker, then it is freed,
    // waiting for the playback thread; device notices still queued are dropped with the
    // application's event queue.
    SetBarTools() = {};
    engine.Stop();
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
            return RunAnalyzeMode(line.analyzePath, line.a4, line.analysisMode);
        case RunMode::Listen: {
            std::optional<std::vector<std::int16_t>> inputSamples =
                InputFileSamples(line.inputFile);
            if (!inputSamples) {
                return 1;
            }
            PulseAudioDevices devices(std::move(*inputSamples));
            return RunListenMode(devices, line.device, line.listenSeconds, std::cout, std::cerr,
                                 {.freqOfA4 = line.a4, .mode = line.analysisMode});
        }
        case RunMode::Gui:
            break;
    }
    return RunWindowed(argc, argv, line);
}
