/*
 * Gathers, for each window, the parts of one AudioEngine it works with into that window's own
 * struct. The values are given by position, so their order here has to follow the struct's, and a
 * change to a struct has to be matched in its function.
 */
#pragma once
// The parts of a test's engine each window gets, wired as the program's entry point wires them.

#include "audio/audio_engine.h"
#include "ui/graph/graph_view.h"
#include "ui/panel/control_panel.h"
#include "ui/panel/status_panes.h"
#include "ui/pieces/pieces_audio.h"
#include "ui/practice/practice_run.h"
#include "ui/review/review_run.h"
#include "ui/tools/engine_parameter_hooks.h"

namespace tonvara::test {

// The two Options() and the two Passes() come from different owners: the engine's before the
// metronome's, the main analyzer's before the alongside one's.
inline PanelAudio PanelAudioOf(AudioEngine& engine) {
    return {engine,
            engine.Store(),
            engine.Player(),
            engine.Options(),
            engine.Metronome().Options(),
            engine.Analyzer().Passes(),
            engine.AlongsideAnalyzer().Passes(),
            engine.Selection()};
}

inline GraphAudio GraphAudioOf(AudioEngine& engine) {
    return {engine.Analyzer().Passes(), engine.AlongsideAnalyzer().Passes(), engine.Selection(),
            engine.Tones(), engine};
}

inline PracticeAudio PracticeAudioOf(AudioEngine& engine) {
    return {engine.Analyzer().Passes(), engine.Selection(), engine.Tones()};
}

// The engine itself fills the last two places, after the parts taken from it.
inline PiecesAudio PiecesAudioOf(AudioEngine& engine) {
    return {engine.Analyzer().Passes(),
            engine.Tones(),
            engine.Metronome(),
            engine.UiLoop(),
            engine,
            engine};
}

inline ReviewAudio ReviewAudioOf(AudioEngine& engine) {
    return {engine.Store(), engine.Player(), engine.TakePlayback()};
}

inline StatusAudio StatusAudioOf(AudioEngine& engine) {
    return {engine.Analyzer().Passes(), engine.Selection(), engine.Options(), engine.Store()};
}

inline ParameterAudio ParameterAudioOf(AudioEngine& engine) {
    return {engine.Store(), engine.Options(), engine.Intake(), engine};
}

}  // namespace tonvara::test
