/*
 * Loads the stored settings into memory once and writes each change back at once. Settings'
 * constructor runs the Read functions, which supply defaults and, for many values, limits; its
 * setters then update the member and call the matching Write function. Changes of the player's
 * setup arrive through the subscription made in Follow instead. Microphone levels are not held in
 * memory: they go straight to the store, under the name of their source. The Write functions drop
 * the store's success result, so a failed write goes unnoticed here.
 */
#include "app/core/settings.h"

#include <algorithm>

#include "music/key.h"
#include "music/open_strings.h"
#include "platform/capture_mixer.h"

namespace tonvara {

namespace keys = profile_keys;
namespace defaults = setting_defaults;

// The stored integer keeps one decimal of a hertz: 4423 stands for 442.3 Hz. A value at or beyond
// a bound gives exactly that bound.
double DecodeFreqOfA4(int tenths) {
    const double hz = tenths * 0.1;
    if (!(hz > kLowestFreqOfA4)) {
        return kLowestFreqOfA4;
    }
    if (!(hz < kHighestFreqOfA4)) {
        return kHighestFreqOfA4;
    }
    return hz;
}

int EncodeFreqOfA4(double hz) {
    // The cast cuts off the fraction, so adding 0.5 first rounds to the nearest tenth: 442.37
    // becomes 4424.2, then 4424, and reads back as 442.4.
    return static_cast<int>(hz * 10.0 + 0.5);
}

int ClampOpenStringOffset(int semitones) {
    return std::clamp(semitones, kLowestOpenStringOffset, kHighestOpenStringOffset);
}

// Below 0 is not a kind at all; it falls back to the default (by order) rather than to the
// nearest kind, as does any other stored nonsense.
int ClampHarmonicsKind(int kind) {
    if (kind > 1) {
        return 1;
    }
    return kind < 0 ? defaults::kHarmonicsKind : kind;
}

// The graph indexes its seven amplitude ranges with this value, so anything outside them
// falls back to the default range.
int ClampVerticalRatioKey(int index) {
    return (index < 0 || index > 6) ? defaults::kVerticalRatioKey : index;
}

int ClampTempo(int bpm) {
    return std::clamp(bpm, 30, 300);
}

int ClampRhythm(int meter) {
    return std::clamp(meter, 0, 6);
}

int ClampMetronomeVolume(int percent) {
    return std::clamp(percent, 0, 100);
}

int ClampAnalysisMode(int mode) {
    return std::clamp(mode, 0, 1);
}

double ReadFreqOfA4(const ProfileStore& store) {
    return DecodeFreqOfA4(
        store.ReadInt(keys::kSetting, keys::kFreqOfA4, defaults::kFreqOfA4Tenths));
}

void WriteFreqOfA4(double hz, ProfileStore& store) {
    store.WriteInt(keys::kSetting, keys::kFreqOfA4, EncodeFreqOfA4(hz));
}

int ReadOpenStringOffset(const ProfileStore& store) {
    return ClampOpenStringOffset(
        store.ReadInt(keys::kSetting, keys::kOpenStringOffset, defaults::kOpenStringOffset));
}

void WriteOpenStringOffset(int semitones, ProfileStore& store) {
    store.WriteInt(keys::kSetting, keys::kOpenStringOffset, semitones);
}

// Both numbers come back as stored, with no limits applied, so code that uses recTimeIndex as an
// index has to check it. An empty inputDevice means that none is stored.
AudioOptions ReadAudioOptions(const ProfileStore& store) {
    return {
        .recTimeIndex = store.ReadInt(keys::kSetting, keys::kRecTimeIndex, defaults::kRecTimeIndex),
        .recRepeating = store.ReadInt(keys::kSetting, keys::kRecRepeating, defaults::kRecRepeating),
        .inputDevice = store.ReadString(keys::kSetting, keys::kInputDevice, "")};
}

void WriteAudioOptions(const AudioOptions& options, ProfileStore& store) {
    store.WriteInt(keys::kSetting, keys::kRecTimeIndex, options.recTimeIndex);
    store.WriteInt(keys::kSetting, keys::kRecRepeating, options.recRepeating);
    store.WriteString(keys::kSetting, keys::kInputDevice, options.inputDevice);
}

int ReadHarmonicsKind(const ProfileStore& store) {
    return ClampHarmonicsKind(
        store.ReadInt(keys::kSetting, keys::kHarmonicsKind, defaults::kHarmonicsKind));
}

void WriteHarmonicsKind(int kind, ProfileStore& store) {
    store.WriteInt(keys::kSetting, keys::kHarmonicsKind, kind);
}

// The readers are given the parameter, not store_, so no member depends on another being
// initialised first. The store is kept by reference and must outlive this object.
Settings::Settings(ProfileStore& store)
    : store_(store),
      setup_(ReadStoredSetup(store)),
      audio_(ReadAudioOptions(store)),
      harmonicsKind_(ReadHarmonicsKind(store)),
      verticalRatioKey_(ReadVerticalRatioKey(store)),
      scrollPos_(ReadScrollPos(store)),
      tempo_(ReadMetronomeTempo(store)),
      rhythm_(ReadMetronomeRhythm(store)),
      metronomeVolume_(ReadMetronomeVolume(store)),
      placement_(ReadWindowPlacement(store)),
      masterPaneWidth_(ReadMasterPaneWidth(store)),
      trainingNoteSeconds_(ReadTrainingNoteSeconds(store)),
      lastPiece_(ReadLastPiece(store)),
      meterFace_(ReadMeterFace(store)),
      listenTo_(ReadListenTo(store)) {}

// The callback holds this object and `setup` by reference, so both must stay in place for as long
// as the subscription in followed_ can fire.
void Settings::Follow(const PlayerSetup& setup) {
    followed_ = setup.Subscribe([this, &setup](SetupField changed) {
        if (changed == SetupField::Profile) {
            // The last custom table is remembered here, so it is still at hand after a switch to
            // another profile; WriteStoredProfile keeps it in the store in the same way.
            if (setup.Profile().Kind() == ProfileKind::Custom) {
                setup_.customOffsets = setup.Profile().Offsets();
            }
            // The problem belonged to the profile read at the start, which has now been replaced.
            setup_.profileProblem.clear();
        }
        WriteSetupField(setup, changed, store_);
    });
}

void Settings::SetAudio(const AudioOptions& options) {
    audio_ = options;
    WriteAudioOptions(options, store_);
}

void Settings::SetHarmonicsKind(int kind) {
    harmonicsKind_ = kind;
    WriteHarmonicsKind(kind, store_);
}

void Settings::SetVerticalRatioKey(int index) {
    verticalRatioKey_ = index;
    WriteVerticalRatioKey(index, store_);
}

void Settings::SetScrollPos(int pixels) {
    scrollPos_ = pixels;
    WriteScrollPos(pixels, store_);
}

// The value is not clamped here or on writing: 500 stays 500 in tempo_ for this run, while the
// next start reads it as 300. Callers must pass a value already in range, as for the other clamped
// settings.
void Settings::SetMetronomeTempo(int bpm) {
    tempo_ = bpm;
    WriteMetronomeTempo(bpm, store_);
}

void Settings::SetMetronomeRhythm(int meter) {
    rhythm_ = meter;
    WriteMetronomeRhythm(meter, store_);
}

void Settings::SetMetronomeVolume(int percent) {
    metronomeVolume_ = percent;
    WriteMetronomeVolume(percent, store_);
}

void Settings::SetPlacement(const WindowPlacement& placement) {
    placement_ = placement;
    WriteWindowPlacement(placement, store_);
}

void Settings::SetMasterPaneWidth(int pixels) {
    masterPaneWidth_ = pixels;
    WriteMasterPaneWidth(pixels, store_);
}

std::optional<std::uint32_t> Settings::RememberedMicLevel(const std::string& sourceName) const {
    // The default of -1 lies outside the valid levels, so a source that was never stored fails the
    // range test below. A level above full is treated as not remembered rather than lowered.
    const int level = store_.ReadInt(keys::kMicLevel, sourceName, -1);
    if (sourceName.empty() || level < 0 || level > static_cast<int>(kFullRecordingLevel)) {
        return std::nullopt;
    }
    return static_cast<std::uint32_t>(level);
}

// A source without a name is skipped, as it would have no entry to be found under. Capping the
// level before the cast keeps the stored number within what RememberedMicLevel accepts.
void Settings::RememberMicLevel(const std::string& sourceName, std::uint32_t level) {
    if (!sourceName.empty()) {
        store_.WriteInt(keys::kMicLevel, sourceName,
                        static_cast<int>(std::min(level, kFullRecordingLevel)));
    }
}

void Settings::SetTrainingNoteSeconds(int seconds) {
    trainingNoteSeconds_ = seconds;
    WriteTrainingNoteSeconds(seconds, store_);
}

void Settings::SetLastPiece(const std::string& path) {
    // The same path again costs no write; each write makes the store sync its file.
    if (path != lastPiece_) {
        lastPiece_ = path;
        WriteLastPiece(path, store_);
    }
}

void Settings::SetMeterFace(MeterFace face) {
    meterFace_ = face;
    WriteMeterFace(face, store_);
}

void Settings::SetListenWhilePlaying(ListenTo listenTo) {
    listenTo_ = listenTo;
    WriteListenTo(listenTo, store_);
}

// `audio` is only edited in place, so its two defaults reach the store when the caller passes it
// to SetAudio. The input device stays as chosen.
void RestoreDefaultParameters(PlayerSetup& setup, AudioOptions& audio) {
    setup.SetFreqOfA4(defaults::kFreqOfA4);
    setup.SetTuning(defaults::kOpenStringOffset);
    audio.recTimeIndex = defaults::kRecTimeIndex;
    audio.recRepeating = defaults::kRecRepeating;
}

MusicKey ReadMusicKey(const ProfileStore& store) {
    // The stored number goes to MusicKey as it is; no limit is applied at this point.
    return MusicKey(store.ReadInt(keys::kSetting, keys::kMusicKey, defaults::kMusicKey));
}

void WriteMusicKey(MusicKey key, ProfileStore& store) {
    store.WriteInt(keys::kSetting, keys::kMusicKey, key.Tonic());
}

int ReadVerticalRatioKey(const ProfileStore& store) {
    return ClampVerticalRatioKey(
        store.ReadInt(keys::kSetting, keys::kVerticalRatioKey, defaults::kVerticalRatioKey));
}

void WriteVerticalRatioKey(int index, ProfileStore& store) {
    store.WriteInt(keys::kSetting, keys::kVerticalRatioKey, index);
}

// A pixel position has no fixed limits here, so the caller has to fit it to the current view.
int ReadScrollPos(const ProfileStore& store) {
    return store.ReadInt(keys::kGraphView, keys::kScrollPos, defaults::kScrollPos);
}

void WriteScrollPos(int pixels, ProfileStore& store) {
    store.WriteInt(keys::kGraphView, keys::kScrollPos, pixels);
}

int ReadMetronomeTempo(const ProfileStore& store) {
    return ClampTempo(store.ReadInt(keys::kMetronome, keys::kTempo, defaults::kTempo));
}

void WriteMetronomeTempo(int bpm, ProfileStore& store) {
    store.WriteInt(keys::kMetronome, keys::kTempo, bpm);
}

int ReadMetronomeRhythm(const ProfileStore& store) {
    return ClampRhythm(store.ReadInt(keys::kMetronome, keys::kRhythm, defaults::kRhythm));
}

void WriteMetronomeRhythm(int meter, ProfileStore& store) {
    store.WriteInt(keys::kMetronome, keys::kRhythm, meter);
}

int ReadMetronomeVolume(const ProfileStore& store) {
    return ClampMetronomeVolume(
        store.ReadInt(keys::kMetronome, keys::kVolume, defaults::kMetronomeVolume));
}

void WriteMetronomeVolume(int percent, ProfileStore& store) {
    store.WriteInt(keys::kMetronome, keys::kVolume, percent);
}

AnalysisMode ReadAnalysisMode(const ProfileStore& store) {
    // Clamping comes before the cast, so a stored 7 becomes mode 1 rather than an enum value that
    // no code expects.
    return static_cast<AnalysisMode>(ClampAnalysisMode(
        store.ReadInt(keys::kSetting, keys::kAnalysisMode, defaults::kAnalysisMode)));
}

void WriteAnalysisMode(AnalysisMode mode, ProfileStore& store) {
    store.WriteInt(keys::kSetting, keys::kAnalysisMode, static_cast<int>(mode));
}

// With nothing stored, all five values are 0, which makes a rectangle without width or height; the
// caller must recognise it as no placement.
WindowPlacement ReadWindowPlacement(const ProfileStore& store) {
    WindowPlacement placement;
    placement.left = store.ReadInt(keys::kWindow, keys::kLeft, 0);
    placement.top = store.ReadInt(keys::kWindow, keys::kTop, 0);
    placement.right = store.ReadInt(keys::kWindow, keys::kRight, 0);
    placement.bottom = store.ReadInt(keys::kWindow, keys::kBottom, 0);
    placement.show = store.ReadInt(keys::kWindow, keys::kShow, 0);
    return placement;
}

// Each WriteInt syncs the store by itself, so one placement costs five syncs; that matters if this
// is called for every step of a window drag.
void WriteWindowPlacement(const WindowPlacement& placement, ProfileStore& store) {
    store.WriteInt(keys::kWindow, keys::kLeft, placement.left);
    store.WriteInt(keys::kWindow, keys::kTop, placement.top);
    store.WriteInt(keys::kWindow, keys::kRight, placement.right);
    store.WriteInt(keys::kWindow, keys::kBottom, placement.bottom);
    store.WriteInt(keys::kWindow, keys::kShow, placement.show);
}

// The width is returned without limits, even when it is negative or wider than the window.
int ReadMasterPaneWidth(const ProfileStore& store) {
    return store.ReadInt(keys::kWindow, keys::kMasterPaneWidth, defaults::kMasterPaneWidth);
}

void WriteMasterPaneWidth(int pixels, ProfileStore& store) {
    store.WriteInt(keys::kWindow, keys::kMasterPaneWidth, pixels);
}

}  // namespace tonvara
