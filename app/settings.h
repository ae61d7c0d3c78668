#pragma once
// Every value that outlives a run: where it is stored, its default and the clamp applied when
// it is read. LoadSettings/SaveSettings move the start-up values between the store and their
// in-memory holders (the reference A4, the audio options and the graph's options, all built by
// the program's entry point); the windows that own the other values read and write them through
// the typed functions below, one call each. UI thread only.

#include <string>

#include "analysis/analysis_mode.h"
#include "analysis/spectrum_analyzer.h"
#include "app/profile_store.h"
#include "audio/audio_options.h"
#include "music/note_table.h"

namespace tonvara {

// Sections and value names of the store.
namespace profile_keys {
inline constexpr char kSetting[] = "Setting";
inline constexpr char kWindow[] = "Window";
inline constexpr char kGraphView[] = "GraphView";
inline constexpr char kMetronome[] = "Metronome";
inline constexpr char kUser[] = "User";

inline constexpr char kFreqOfA4[] = "FreqOfA4";
inline constexpr char kOpenStringOffset[] = "OpenStringOffset";
inline constexpr char kRecTimeIndex[] = "RecTimeIndex";
inline constexpr char kRecRepeating[] = "RecRepeating";
inline constexpr char kHarmonicsKind[] = "HarmonicsKind";
inline constexpr char kAnalysisMode[] = "AnalysisMode";
inline constexpr char kInputDevice[] = "InputDevice";
inline constexpr char kMusicKey[] = "MusicKey";
inline constexpr char kVerticalRatioKey[] = "VerticalRatioKey";
inline constexpr char kLeft[] = "left";
inline constexpr char kTop[] = "top";
inline constexpr char kRight[] = "right";
inline constexpr char kBottom[] = "bottom";
inline constexpr char kShow[] = "show";
inline constexpr char kMasterPaneWidth[] = "materpanewidth";
inline constexpr char kScrollPos[] = "ScrollPos";
inline constexpr char kTempo[] = "Tempo";
inline constexpr char kRhythm[] = "Rhythm";
inline constexpr char kToday[] = "Today";
}  // namespace profile_keys

// Defaults of the store (also the in-memory values before loading).
namespace setting_defaults {
inline constexpr int kFreqOfA4Tenths = 4400;
inline constexpr double kFreqOfA4 = kDefaultFreqOfA4;
inline constexpr int kOpenStringOffset = 0;
inline constexpr int kRecTimeIndex = 1;
inline constexpr int kRecRepeating = 1;
inline constexpr int kHarmonicsKind = 0;
inline constexpr int kAnalysisMode = 0;  // classic
inline constexpr int kMusicKey = 0;
inline constexpr int kVerticalRatioKey = 3;
inline constexpr int kScrollPos = 1160;
inline constexpr int kTempo = 120;
inline constexpr int kRhythm = 0;
inline constexpr int kMasterPaneWidth = 215;
inline constexpr char kToday[] = "----/--/--";
}  // namespace setting_defaults

// The scale graph's value that outlives a run. Read and written by the graph and its
// harmonics dialog; held outside the graph so it is there before the graph and after it.
struct GraphOptions {
    int harmonicsKind = 0;  // harmonic markers show 0 the order, 1 the interval
};

// The store and the in-memory holders that LoadSettings and SaveSettings connect.
struct AppSettings {
    ProfileStore* store;
    CDoreme* doreme;      // reference A4 (and the table rebuilt from it)
    AudioOptions* audio;  // open-string offset, record-time index, loop recording, input
    GraphOptions* graph;  // harmonics kind
};

// Reads FreqOfA4, OpenStringOffset, RecTimeIndex, RecRepeating, HarmonicsKind and
// InputDevice, in that order, clamped, into their holders; rebuilds the note table from the
// new A4.
void LoadSettings(const AppSettings& settings);
// Writes the same six values in the same order, unconditionally. Write failures are ignored.
void SaveSettings(const AppSettings& settings);

// The parameter dialog's Default action: A4 440 Hz (table rebuilt), open-string offset 0,
// record-time index 1, loop recording on. Touches nothing else (the input stays as chosen) and
// writes nothing.
void RestoreDefaultParameters(CDoreme& doreme, AudioOptions& audio);

// Stored tenths of a hertz -> A4 in Hz within [kLowestFreqOfA4, kHighestFreqOfA4].
double DecodeFreqOfA4(int tenths);
// A4 in Hz -> tenths of a hertz, halves going up (441.25 -> 4413).
int EncodeFreqOfA4(double hz);

// Clamps applied on read, for values read elsewhere too.
int ClampOpenStringOffset(int semitones);  // -12..12
int ClampHarmonicsKind(int kind);          // 0 or 1
int ClampMusicKey(int key);                // 0..11
int ClampVerticalRatioKey(int index);      // 0..6
int ClampTempo(int bpm);                   // 30..300
int ClampRhythm(int meter);                // 0..6
int ClampAnalysisMode(int mode);           // 0 (classic) or 1 (precision)

// How the analysis reads the pitch; written at once when the player changes it.
AnalysisMode ReadAnalysisMode(ProfileStore& store = Profile());
void WriteAnalysisMode(AnalysisMode mode, ProfileStore& store = Profile());
// The player's choice of mode, applied at once: the analyser's next pass reads the pitch in
// `mode`, and the setting is written.
void ApplyAnalysisMode(SpectrumAnalyzer& analyzer, AnalysisMode mode,
                       ProfileStore& store = Profile());

// Graph view values. MusicKey 0 ("1 = C") .. 11 ("1 = B"); VerticalRatioKey 0..6;
// ScrollPos in pixels.
int ReadMusicKey(ProfileStore& store = Profile());
void WriteMusicKey(int key, ProfileStore& store = Profile());
int ReadVerticalRatioKey(ProfileStore& store = Profile());
void WriteVerticalRatioKey(int index, ProfileStore& store = Profile());
int ReadScrollPos(ProfileStore& store = Profile());
void WriteScrollPos(int pixels, ProfileStore& store = Profile());

// Metronome values as the control panel reads them before opening the metronome:
// tempo in beats per minute 30..300, meter index 0..6.
int ReadMetronomeTempo(ProfileStore& store = Profile());
void WriteMetronomeTempo(int bpm, ProfileStore& store = Profile());
int ReadMetronomeRhythm(ProfileStore& store = Profile());
void WriteMetronomeRhythm(int meter, ProfileStore& store = Profile());

// Main window's normal (restored) rectangle in screen pixels and its show state.
struct WindowPlacement {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int show = 0;
    // No placement is stored when the rectangle has no width or no height.
    bool IsEmpty() const { return right <= left || bottom <= top; }
};
WindowPlacement ReadWindowPlacement(ProfileStore& store = Profile());
void WriteWindowPlacement(const WindowPlacement& placement, ProfileStore& store = Profile());

// Width of the control-panel pane in pixels.
int ReadMasterPaneWidth(ProfileStore& store = Profile());
void WriteMasterPaneWidth(int pixels, ProfileStore& store = Profile());

// Date of the last exit that opened the home page, "%04d/%02d/%02d", or "----/--/--".
std::string ReadToday(ProfileStore& store = Profile());
void WriteToday(const std::string& date, ProfileStore& store = Profile());

}  // namespace tonvara
