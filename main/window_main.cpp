// The windowed tuner, a program of its own that `tonvara` hands over to, so that the terminal
// modes never load the window system's libraries.

#include <QApplication>
#include <QPointer>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "analysis/fftw_wisdom.h"
#include "app/core/app_context.h"
#include "app/core/command_line.h"
#include "app/core/display_check.h"
#include "app/core/profile_store.h"
#include "app/core/remembered_level.h"
#include "app/core/settings.h"
#include "app/core/ui_loop.h"
#include "app/core/ui_notice_loop.h"
#include "app/texts/texts.h"
#include "app/window/about_dialog.h"
#include "app/window/message_box_sink.h"
#include "app/window/qt_translations.h"
#include "app/window/termination_signals.h"
#include "app/window/tonvara_app.h"
#include "app/window/user_guide.h"
#include "audio/audio_engine.h"
#include "desktop/desktop_identity.h"
#include "history/history_path.h"
#include "platform/pulse_audio_device.h"
#include "player/input_file_samples.h"
#include "ui/common/panel_resources.h"
#include "ui/graph/graph_view.h"
#include "ui/graph/scale_layer.h"
#include "ui/panel/control_panel.h"
#include "ui/panel/status_panes.h"
#include "ui/pieces/piece_run.h"
#include "ui/practice/practice_run.h"
#include "ui/review/review_run.h"
#include "ui/tools/engine_parameter_hooks.h"
#include "ui/tools/metronome_dialog.h"
#include "ui/tools/parameter_dialog.h"
#include "ui/tools/player_dialog.h"

namespace {

using namespace tonvara;

// Each window gets the parts of the engine it uses, and nothing of the rest.
PanelAudio PanelAudioOf(AudioEngine& engine) {
    return {engine,
            engine.Store(),
            engine.Player(),
            engine.Options(),
            engine.Metronome().Options(),
            engine.Analyzer().Passes(),
            engine.AlongsideAnalyzer().Passes(),
            engine.Selection()};
}

GraphAudio GraphAudioOf(AudioEngine& engine) {
    return {engine.Analyzer().Passes(), engine.AlongsideAnalyzer().Passes(), engine.Selection(),
            engine.Tones(), engine};
}

PracticeAudio PracticeAudioOf(AudioEngine& engine) {
    return {engine.Analyzer().Passes(), engine.Selection(), engine.Tones()};
}

PiecesAudio PiecesAudioOf(AudioEngine& engine) {
    return {engine.Analyzer().Passes(),
            engine.Tones(),
            engine.Metronome(),
            engine.UiLoop(),
            engine,
            engine};
}

ReviewAudio ReviewAudioOf(AudioEngine& engine) {
    return {engine.Store(), engine.Player(), engine.TakePlayback()};
}

StatusAudio StatusAudioOf(AudioEngine& engine) {
    return {engine.Analyzer().Passes(), engine.Selection(), engine.Options(), engine.Store()};
}

ParameterAudio ParameterAudioOf(AudioEngine& engine) {
    return {engine.Store(), engine.Options(), engine.Intake(), engine};
}

// The panes of the main window, the parameter dialog the panel runs, and the audio stop and
// start-up level around them. The engine and the context outlive the hooks.
AppHooks WindowHooks(AudioDeviceFactory& devices, AudioEngine& engine, AppContext& context) {
    // The panel lives as long as the main window, which the hooks never outlive.
    auto panel = std::make_shared<QPointer<ControlPanel>>();
    AppHooks hooks;
    hooks.panes.makeControlPanel = [panel, &devices, &engine, &context](QWidget* parent) {
        PanelHooks panelHooks;
        panelHooks.runParameterDialog = [panel, &devices, &engine, &context] {
            return RunParameterDialog(context.setup, engine.Options(), devices,
                                      EngineParameterHooks(ParameterAudioOf(engine), context),
                                      context.language, *panel);
        };
        *panel = new ControlPanel(PanelAudioOf(engine), context, parent, std::move(panelHooks));
        return panel->data();
    };
    hooks.panes.makeGraphView = [panel, &engine, &context](QWidget* parent) {
        auto* graph = new GraphView(GraphAudioOf(engine), context, parent);
        graph->SetNoteClickListener([panel] {
            if (*panel) {
                (*panel)->OnNoteClickStarts();
            }
        });
        return graph;
    };
    hooks.panes.makeStatus = [&engine, &context](QWidget* parent) {
        return new StatusPanes(StatusAudioOf(engine), context, parent);
    };
    hooks.panes.stopAudio = [panel] {
        if (*panel) {
            (*panel)->StopAudio();
        }
    };
    return hooks;
}

QWidget* WindowOf(QWidget* widget) {
    return widget != nullptr ? widget->window() : nullptr;
}

// The tool windows, on the engine's players, metronome and analysis. Each keeps its one window in
// a pointer of its own, emptied when the window goes. The engine outlives the openers.
void SetToolOpeners(AppContext& context, AudioEngine& engine) {
    context.tools.Set(Tool::About,
                      [&context](QWidget* parent) { RunAboutDialog(context, parent); });
    auto metronomeWindow = std::make_shared<QPointer<MetronomeDialog>>();
    context.tools.Set(Tool::Metronome, [metronomeWindow, &engine, &context](QWidget* parent) {
        OpenMetronomeDialog(*metronomeWindow, engine.Metronome(), engine.UiLoop(), context,
                            WindowOf(parent));
    });
    auto playerWindow = std::make_shared<QPointer<PlayerDialog>>();
    context.tools.Set(Tool::Player, [playerWindow, &engine, &context](QWidget* parent) {
        OpenPlayerWindow(*playerWindow, engine.PlayThread(), engine.Listening(), context, parent);
    });
}

int RunWindowed(int argc, char** argv, const CommandLine& line, RunWisdom& wisdom) {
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
    // The application context: the settings, read here once, the player's setup as they stored
    // it (they write each of its changes at once), the message boxes, the language, the
    // notation of degrees and, once the engine is there, the tool openers. It outlives
    // everything below.
    MessageBoxSink boxes;
    ProfileStore store;
    Settings settings(store);
    PlayerSetup setup(settings.SetupAtStart());
    settings.Follow(setup);
    AppContext context{settings, setup, boxes, ResolveUiLanguage(line.languageOverride),
                       {},       {},    {},    {}};
    context.openUserGuide = [&context] { OpenUserGuide(context.messages, context.language); };
    // Qt's own buttons, file dialogs and menus in the same language, while the windows live.
    const std::unique_ptr<QTranslator> qtTexts = InstallQtTranslations(context.language);

    // Device notices reach the UI thread through this, so it outlives the devices and the engine.
    UiNoticeLoop deviceNotices;
    // The sound server's devices (a lost server is reported from the UI thread, whichever
    // thread notices it), the one audio engine on them, and what the windows keep beside it; the
    // windows get them by reference and go first.
    PulseAudioDevices devices(boxes, PostToUiLoop, std::move(*inputSamples));
    AudioEngine engine(devices, boxes, deviceNotices.Executor(), setup);
    engine.Options() = settings.Audio();
    // The user's levels are theirs: only one set in the program's own dialog comes back, when
    // its device is used.
    engine.Capture().SetOpenedListener([&settings, &devices](const std::string& source) {
        ApplyRememberedLevel(settings, devices, source);
    });
    wisdom.MeasureForNextRun();  // the engine's transforms are planned
    SetToolOpeners(context, engine);
    // The practice history and the run's sessions, and the openers of the practice window and
    // scale training.
    const std::optional<std::filesystem::path> historyPath =
        HistoryPath(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
    PracticeRun practice(PracticeAudioOf(engine), context,
                         historyPath.value_or(std::filesystem::path()));
    // The pieces played along with, kept in the same history.
    PieceRun pieces(PiecesAudioOf(engine), context, practice.History());
    // The review of a take: the loop recording or a file.
    ReviewRun review(ReviewAudioOf(engine), context);
    int status = 0;
    {
        TonvaraApp app(line, WindowHooks(devices, engine, context), context);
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
            if (app.Window() != nullptr) {
                app.Window()->close();
            }
        });
        if (app.Start() && !terminated) {
            // A Scala file chosen in an earlier run that cannot be read now: said once, and
            // equal temperament is measured against meanwhile.
            if (!settings.ProfileProblem().empty()) {
                boxes.Warning(std::string(Text(TextId::ProfileCannotBeUsed, context.language)) +
                              "\n" + settings.ProfileProblem());
            }
            // A table edited by hand: said, not read as zeros in silence.
            if (!settings.CustomTableProblem().empty()) {
                boxes.Warning(std::string(Text(TextId::SettingCannotBeRead, context.language)) +
                              "\n" + settings.CustomTableProblem());
            }
            QApplication::exec();
        }
        status = app.Shutdown();
    }
    // Teardown, in this order, all before QApplication goes: the windows have gone with the
    // application object (capture and playback stopped as the main window closed, their
    // placement stored); the engine stops whatever still runs (capture, playback thread, players,
    // metronome) and its analysis worker, then it is freed, waiting for the playback thread;
    // device notices still queued are dropped with the application's event queue; the context
    // goes last.
    engine.Stop();
    // No pass comes any more: the note still held ends the session.
    practice.Finish();
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    const CommandLine line = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    if (!line.error.empty() || line.mode != RunMode::Gui) {
        std::fprintf(stderr, "tonvara: the window takes no terminal mode (see tonvara --help)\n");
        return 2;
    }
    // The name the window system and the desktop know the program by, whichever file runs it.
    QCoreApplication::setApplicationName(QStringLiteral("tonvara"));
    // Loaded before any transform is planned; measuring for the next run starts once the
    // engine's own transforms are planned.
    RunWisdom wisdom(WisdomPath(std::getenv("XDG_CACHE_HOME"), std::getenv("HOME")));
    return RunWindowed(argc, argv, line, wisdom);
}
