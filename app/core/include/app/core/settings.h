#pragma once
// Every value that outlives a run: where it is stored, its default and the clamp applied when
// it is read. `Settings` reads them all from the store once, at start, and writes each change
// through to the store at once; the program's entry point builds the one `Settings` and hands it
// down in the application context. The player's setup starts from the stored one and is
// followed: each of its changes is written as it is told (app/core/setup_settings.h). The windows
// that own the other values read and change them here. UI thread only.

#include <cstdint>
#include <optional>
#include <string>

#include "analysis/analysis_mode.h"
#include "app/core/listen_to_setting.h"
#include "app/core/meter_face.h"
#include "app/core/practice_settings.h"
#include "app/core/profile_store.h"
#include "app/core/setup_settings.h"
#include "audio/audio_options.h"
#include "music/key.h"
#include "music/note_table.h"
#include "setup/player_setup.h"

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
inline constexpr char kVolume[] = "Volume";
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
inline constexpr int kMetronomeVolume = 100;
inline constexpr int kMasterPaneWidth = 215;
}  // namespace setting_defaults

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

// The program's settings. Every value is read from the store when the object is built, and
// nowhere else; every change goes to the store at once, from here and nowhere else. Write
// failures are ignored.
class Settings {
  public:
    // store: must outlive the object.
    explicit Settings(ProfileStore& store);
    Settings(const Settings&) = delete;
    Settings& operator=(const Settings&) = delete;

    // The player's setup as stored, which the run's setup starts from; from then on the setup
    // holds it.
    const SetupValues& SetupAtStart() const { return setup_.values; }
    // Writes each change of `setup` at once, from now on (for as long as both live).
    void Follow(const PlayerSetup& setup);

    // The audio engine's options: RecTimeIndex, RecRepeating and InputDevice.
    const AudioOptions& Audio() const { return audio_; }
    void SetAudio(const AudioOptions& options);
    // What the graph's harmonic markers show: 0 the order, 1 the interval.
    int HarmonicsKind() const { return harmonicsKind_; }
    void SetHarmonicsKind(int kind);

    // Graph view values. VerticalRatioKey 0..6; ScrollPos in pixels.
    int VerticalRatioKey() const { return verticalRatioKey_; }
    void SetVerticalRatioKey(int index);
    int ScrollPos() const { return scrollPos_; }
    void SetScrollPos(int pixels);

    // Metronome values as the control panel hands them to the metronome: tempo in beats per
    // minute 30..300, meter index 0..6, volume in percent of the click's level 0..100.
    int MetronomeTempo() const { return tempo_; }
    void SetMetronomeTempo(int bpm);
    int MetronomeRhythm() const { return rhythm_; }
    void SetMetronomeRhythm(int meter);
    int MetronomeVolume() const { return metronomeVolume_; }
    void SetMetronomeVolume(int percent);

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

    // The last custom intonation table, kept while another profile is chosen.
    const StepOffsets& CustomOffsets() const { return setup_.customOffsets; }
    // Why the stored profile could not be used at start, or empty; the caller says it once.
    const std::string& ProfileProblem() const { return setup_.profileProblem; }
    // What in the custom table was read as 0 because it is no number, naming the key, or empty;
    // the caller says it once.
    const std::string& CustomTableProblem() const { return setup_.customTableProblem; }

    // Seconds each training note sounds and is played, 1..3.
    int TrainingNoteSeconds() const { return trainingNoteSeconds_; }
    void SetTrainingNoteSeconds(int seconds);

    // The score last opened in the Pieces window (its file's path), empty before the first.
    const std::string& LastPiece() const { return lastPiece_; }
    void SetLastPiece(const std::string& path);

    // The needle or the strobe on the control panel (and over the full-screen graph).
    MeterFace GetMeterFace() const { return meterFace_; }
    void SetMeterFace(MeterFace face);

    // What the tuner listens to while a file plays, as the player window last chose it.
    ListenTo ListenWhilePlaying() const { return listenTo_; }
    void SetListenWhilePlaying(ListenTo listenTo);

  private:
    ProfileStore& store_;
    StoredSetup setup_;
    AudioOptions audio_;
    int harmonicsKind_;
    int verticalRatioKey_;
    int scrollPos_;
    int tempo_;
    int rhythm_;
    int metronomeVolume_;
    WindowPlacement placement_;
    int masterPaneWidth_;
    int trainingNoteSeconds_;
    std::string lastPiece_;
    MeterFace meterFace_;
    ListenTo listenTo_;
    SetupSubscription followed_;
};

// The parameter dialog's Default action: A4 440 Hz and the erhu's tuning on the setup (which
// tells its followers), record-time index 1 and loop recording on in the options. Touches
// nothing else (the input stays as chosen).
void RestoreDefaultParameters(PlayerSetup& setup, AudioOptions& audio);

// Stored tenths of a hertz -> A4 in Hz within [kLowestFreqOfA4, kHighestFreqOfA4].
double DecodeFreqOfA4(int tenths);
// A4 in Hz -> tenths of a hertz, halves going up (441.25 -> 4413).
int EncodeFreqOfA4(double hz);

// Clamps applied on read, for values read elsewhere too.
int ClampOpenStringOffset(int semitones);  // -12..12
int ClampHarmonicsKind(int kind);          // 0 or 1
int ClampVerticalRatioKey(int index);      // 0..6
int ClampTempo(int bpm);                   // 30..300
int ClampRhythm(int meter);                // 0..6
int ClampMetronomeVolume(int percent);     // 0..100
int ClampAnalysisMode(int mode);           // 0 (classic) or 1 (precision)

// The typed reads and writes of the store, for `Settings` (and the tests of the store).
AnalysisMode ReadAnalysisMode(const ProfileStore& store);
void WriteAnalysisMode(AnalysisMode mode, ProfileStore& store);
MusicKey ReadMusicKey(const ProfileStore& store);
void WriteMusicKey(MusicKey key, ProfileStore& store);
double ReadFreqOfA4(const ProfileStore& store);
void WriteFreqOfA4(double hz, ProfileStore& store);
int ReadOpenStringOffset(const ProfileStore& store);
void WriteOpenStringOffset(int semitones, ProfileStore& store);
AudioOptions ReadAudioOptions(const ProfileStore& store);
// RecTimeIndex, RecRepeating and InputDevice, in that order.
void WriteAudioOptions(const AudioOptions& options, ProfileStore& store);
int ReadHarmonicsKind(const ProfileStore& store);
void WriteHarmonicsKind(int kind, ProfileStore& store);
int ReadVerticalRatioKey(const ProfileStore& store);
void WriteVerticalRatioKey(int index, ProfileStore& store);
int ReadScrollPos(const ProfileStore& store);
void WriteScrollPos(int pixels, ProfileStore& store);
int ReadMetronomeTempo(const ProfileStore& store);
void WriteMetronomeTempo(int bpm, ProfileStore& store);
int ReadMetronomeRhythm(const ProfileStore& store);
void WriteMetronomeRhythm(int meter, ProfileStore& store);
int ReadMetronomeVolume(const ProfileStore& store);
void WriteMetronomeVolume(int percent, ProfileStore& store);
WindowPlacement ReadWindowPlacement(const ProfileStore& store);
void WriteWindowPlacement(const WindowPlacement& placement, ProfileStore& store);
int ReadMasterPaneWidth(const ProfileStore& store);
void WriteMasterPaneWidth(int pixels, ProfileStore& store);

}  // namespace tonvara
