#pragma once
// Every value that outlives a run: where it is stored, its default and the clamp applied when
// it is read. `Settings` reads them all from the store once, at start, and writes each change
// through to the store; the program's entry point builds the one `Settings` and hands it down in
// the application context. LoadSettings/SaveSettings move the start-up values between it and
// their in-memory holders (the reference A4, the audio options and the graph's options); the
// windows that own the other values read and change them on it. UI thread only.

#include <cstdint>
#include <optional>
#include <string>

#include "analysis/analysis_mode.h"
#include "analysis/spectrum_analyzer.h"
#include "app/practice_settings.h"
#include "app/profile_store.h"
#include "audio/audio_options.h"
#include "music/note_table.h"
#include "music/pitch_reference.h"

namespace tonvara {

// Sections and value names of the store.
namespace profile_keys {
inline constexpr char kSetting[] = "Setting";
inline constexpr char kWindow[] = "Window";
inline constexpr char kGraphView[] = "GraphView";
inline constexpr char kMetronome[] = "Metronome";
inline constexpr char kUser[] = "User";
// One value per capture device that has a level set in the program, named by its server name.
inline constexpr char kMicLevel[] = "MicLevel";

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
}  // namespace setting_defaults

// The scale graph's value that outlives a run. Read and written by the graph and its
// harmonics dialog; held outside the graph so it is there before the graph and after it.
struct GraphOptions {
    int harmonicsKind = 0;  // harmonic markers show 0 the order, 1 the interval
};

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

// The six start-up values as read: FreqOfA4, OpenStringOffset, RecTimeIndex, RecRepeating,
// HarmonicsKind and InputDevice.
struct StartupValues {
    double freqOfA4 = setting_defaults::kFreqOfA4;
    int openStringOffset = setting_defaults::kOpenStringOffset;
    int recTimeIndex = setting_defaults::kRecTimeIndex;
    int recRepeating = setting_defaults::kRecRepeating;
    int harmonicsKind = setting_defaults::kHarmonicsKind;
    std::string inputDevice;
};

// The program's settings. Every value is read from the store when the object is built, and
// nowhere else; every change goes to the store at once, from here and nowhere else. Write
// failures are ignored.
class Settings {
  public:
    // store: must outlive the object.
    explicit Settings(ProfileStore& store);
    Settings(const Settings&) = delete;
    Settings& operator=(const Settings&) = delete;

    const StartupValues& Startup() const { return startup_; }
    // Writes the six start-up values, in that order, unconditionally.
    void WriteStartup(const StartupValues& values);

    // How the analysis reads the pitch; written at once when the player changes it.
    AnalysisMode GetAnalysisMode() const { return analysisMode_; }
    void SetAnalysisMode(AnalysisMode mode);

    // Graph view values. MusicKey 0 ("1 = C") .. 11 ("1 = B"); VerticalRatioKey 0..6;
    // ScrollPos in pixels.
    int MusicKey() const { return musicKey_; }
    void SetMusicKey(int key);
    int VerticalRatioKey() const { return verticalRatioKey_; }
    void SetVerticalRatioKey(int index);
    int ScrollPos() const { return scrollPos_; }
    void SetScrollPos(int pixels);

    // Metronome values as the control panel hands them to the metronome: tempo in beats per
    // minute 30..300, meter index 0..6.
    int MetronomeTempo() const { return tempo_; }
    void SetMetronomeTempo(int bpm);
    int MetronomeRhythm() const { return rhythm_; }
    void SetMetronomeRhythm(int meter);

    const WindowPlacement& Placement() const { return placement_; }
    void SetPlacement(const WindowPlacement& placement);
    // Width of the control-panel pane in pixels.
    int MasterPaneWidth() const { return masterPaneWidth_; }
    void SetMasterPaneWidth(int pixels);

    // The recording level (0 ... 65535, see platform/capture_mixer.h) last set in the program's
    // level dialog for the capture device with this server name; nothing when none was, or the
    // stored value is out of range. Read from the store when asked: the devices are not known in
    // advance.
    std::optional<std::uint32_t> RememberedMicLevel(const std::string& sourceName) const;
    void RememberMicLevel(const std::string& sourceName, std::uint32_t level);

    // The intonation profile every measurement is made against (equal temperament unless the
    // player chose another), and the last custom table, kept while another profile is chosen.
    const IntonationProfile& Profile() const { return profile_.profile; }
    const StepOffsets& CustomOffsets() const { return profile_.custom; }
    void SetProfile(const IntonationProfile& profile);
    // Why the stored profile could not be used at start, or empty; the caller says it once.
    const std::string& ProfileProblem() const { return profile_.problem; }

    const DroneChoice& Drone() const { return drone_; }
    void SetDrone(const DroneChoice& choice);

    // Seconds each training note sounds and is played, 1..3.
    int TrainingNoteSeconds() const { return trainingNoteSeconds_; }
    void SetTrainingNoteSeconds(int seconds);

  private:
    ProfileStore& store_;
    StartupValues startup_;
    AnalysisMode analysisMode_;
    int musicKey_;
    int verticalRatioKey_;
    int scrollPos_;
    int tempo_;
    int rhythm_;
    WindowPlacement placement_;
    int masterPaneWidth_;
    StoredProfile profile_;
    DroneChoice drone_;
    int trainingNoteSeconds_;
};

// The in-memory holders of the start-up values, built by the program's entry point.
struct AppSettings {
    PitchReference* reference;  // reference A4 (and the table rebuilt from it)
    AudioOptions* audio;        // open-string offset, record-time index, loop recording, input
    GraphOptions* graph;        // harmonics kind
};

// The start-up values read at start, clamped, into their holders; rebuilds the note table from
// the new A4.
void LoadSettings(const Settings& settings, const AppSettings& holders);
// The holders' values back to the settings and the store, in the same order, unconditionally.
void SaveSettings(Settings& settings, const AppSettings& holders);

// The parameter dialog's Default action: A4 440 Hz (table rebuilt), open-string offset 0,
// record-time index 1, loop recording on. Touches nothing else (the input stays as chosen) and
// writes nothing.
void RestoreDefaultParameters(PitchReference& reference, AudioOptions& audio);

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

// The typed reads and writes of the store, for `Settings` (and the tests of the store).
AnalysisMode ReadAnalysisMode(const ProfileStore& store);
void WriteAnalysisMode(AnalysisMode mode, ProfileStore& store);
int ReadMusicKey(const ProfileStore& store);
void WriteMusicKey(int key, ProfileStore& store);
int ReadVerticalRatioKey(const ProfileStore& store);
void WriteVerticalRatioKey(int index, ProfileStore& store);
int ReadScrollPos(const ProfileStore& store);
void WriteScrollPos(int pixels, ProfileStore& store);
int ReadMetronomeTempo(const ProfileStore& store);
void WriteMetronomeTempo(int bpm, ProfileStore& store);
int ReadMetronomeRhythm(const ProfileStore& store);
void WriteMetronomeRhythm(int meter, ProfileStore& store);
WindowPlacement ReadWindowPlacement(const ProfileStore& store);
void WriteWindowPlacement(const WindowPlacement& placement, ProfileStore& store);
int ReadMasterPaneWidth(const ProfileStore& store);
void WriteMasterPaneWidth(int pixels, ProfileStore& store);
StartupValues ReadStartupValues(const ProfileStore& store);
void WriteStartupValues(const StartupValues& values, ProfileStore& store);

// The player's choice of mode, applied at once: the analyser's next pass reads the pitch in
// `mode`, and the setting is written.
void ApplyAnalysisMode(SpectrumAnalyzer& analyzer, AnalysisMode mode, Settings& settings);

}  // namespace tonvara
