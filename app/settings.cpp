/*
 * Moves persistent values between a ProfileStore and the running program, and keeps no state of
 * its own. Reads supply a default for a missing entry and clamp where a range is enforced; writes
 * pass the value on as given, and the store flushes it at once. LoadSettings and SaveSettings
 * carry the start-up group through the AppSettings pointers, while the other Read and Write pairs
 * serve one setting each. Load before saving, since a save replaces the stored group with whatever
 * the holders contain.
 */
#include "app/settings.h"

#include <algorithm>

#include "music/key.h"
#include "music/open_strings.h"

namespace tonvara {

namespace keys = profile_keys;
namespace defaults = setting_defaults;

// With the default of 4400 tenths the product is about 440 Hz. Both limits are inclusive, since a
// value equal to one is returned as that limit.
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

// The added 0.5 makes the truncating cast round to nearest for positive values. Without it, a
// product that lands just under a whole tenth would lose one tenth on each load and save.
int EncodeFreqOfA4(double hz) {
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

int ClampMusicKey(int key) {
    return ClampKey(key);
}

// The graph indexes its seven amplitude ranges with this value, so anything outside them
// falls back to the default range.
int ClampVerticalRatioKey(int index) {
    // A stored 7 or -1 becomes 3, the default, while 0 and 6 are kept.
    return (index < 0 || index > 6) ? defaults::kVerticalRatioKey : index;
}

int ClampTempo(int bpm) {
    return std::clamp(bpm, 30, 300);
}

// A stored 9 becomes 6 and a stored -2 becomes 0.
int ClampRhythm(int meter) {
    return std::clamp(meter, 0, 6);
}

// Must run before the number is cast to AnalysisMode, so that only 0 or 1 reaches the enum.
int ClampAnalysisMode(int mode) {
    return std::clamp(mode, 0, 1);
}

// The store and the three holder pointers must be set. A4 goes through SetFreqOfA4 rather than a
// plain field, because the note table depends on it. The record-time index and the repeat flag are
// taken as stored, without a clamp.
void LoadSettings(const AppSettings& settings) {
    ProfileStore& store = *settings.store;
    settings.doreme->SetFreqOfA4(DecodeFreqOfA4(
        store.GetProfileInt(keys::kSetting, keys::kFreqOfA4, defaults::kFreqOfA4Tenths)));
    settings.audio->openStringOffset = ClampOpenStringOffset(
        store.GetProfileInt(keys::kSetting, keys::kOpenStringOffset, defaults::kOpenStringOffset));
    settings.audio->recTimeIndex =
        store.GetProfileInt(keys::kSetting, keys::kRecTimeIndex, defaults::kRecTimeIndex);
    settings.audio->recRepeating =
        store.GetProfileInt(keys::kSetting, keys::kRecRepeating, defaults::kRecRepeating);
    settings.graph->harmonicsKind = ClampHarmonicsKind(
        store.GetProfileInt(keys::kSetting, keys::kHarmonicsKind, defaults::kHarmonicsKind));
    settings.audio->inputDevice = store.GetProfileString(keys::kSetting, keys::kInputDevice, "");
}

// The six writes are flushed one by one, so they do not form a single unit. A4 is converted to
// tenths here, the inverse of the decoding in LoadSettings.
void SaveSettings(const AppSettings& settings) {
    ProfileStore& store = *settings.store;
    store.WriteProfileInt(keys::kSetting, keys::kFreqOfA4,
                          EncodeFreqOfA4(settings.doreme->FreqOfA4()));
    store.WriteProfileInt(keys::kSetting, keys::kOpenStringOffset,
                          settings.audio->openStringOffset);
    store.WriteProfileInt(keys::kSetting, keys::kRecTimeIndex, settings.audio->recTimeIndex);
    store.WriteProfileInt(keys::kSetting, keys::kRecRepeating, settings.audio->recRepeating);
    store.WriteProfileInt(keys::kSetting, keys::kHarmonicsKind, settings.graph->harmonicsKind);
    store.WriteProfileString(keys::kSetting, keys::kInputDevice, settings.audio->inputDevice);
}

// The stored values stay as they were until SaveSettings is called with the same holders.
void RestoreDefaultParameters(CDoreme& doreme, AudioOptions& audio) {
    doreme.SetFreqOfA4(defaults::kFreqOfA4);
    audio.openStringOffset = defaults::kOpenStringOffset;
    audio.recTimeIndex = defaults::kRecTimeIndex;
    audio.recRepeating = defaults::kRecRepeating;
}

int ReadMusicKey(ProfileStore& store) {
    return ClampMusicKey(store.GetProfileInt(keys::kSetting, keys::kMusicKey, defaults::kMusicKey));
}

void WriteMusicKey(int key, ProfileStore& store) {
    store.WriteProfileInt(keys::kSetting, keys::kMusicKey, key);
}

int ReadVerticalRatioKey(ProfileStore& store) {
    return ClampVerticalRatioKey(
        store.GetProfileInt(keys::kSetting, keys::kVerticalRatioKey, defaults::kVerticalRatioKey));
}

void WriteVerticalRatioKey(int index, ProfileStore& store) {
    store.WriteProfileInt(keys::kSetting, keys::kVerticalRatioKey, index);
}

// No range is applied: a stored position comes back unchanged, and 1160 is used when none can be
// read.
int ReadScrollPos(ProfileStore& store) {
    return store.GetProfileInt(keys::kGraphView, keys::kScrollPos, defaults::kScrollPos);
}

void WriteScrollPos(int pixels, ProfileStore& store) {
    store.WriteProfileInt(keys::kGraphView, keys::kScrollPos, pixels);
}

// Text that is not a number gives 120, whereas a number out of range goes to the nearer limit, so
// 10 gives 30.
int ReadMetronomeTempo(ProfileStore& store) {
    return ClampTempo(store.GetProfileInt(keys::kMetronome, keys::kTempo, defaults::kTempo));
}

void WriteMetronomeTempo(int bpm, ProfileStore& store) {
    store.WriteProfileInt(keys::kMetronome, keys::kTempo, bpm);
}

int ReadMetronomeRhythm(ProfileStore& store) {
    return ClampRhythm(store.GetProfileInt(keys::kMetronome, keys::kRhythm, defaults::kRhythm));
}

void WriteMetronomeRhythm(int meter, ProfileStore& store) {
    store.WriteProfileInt(keys::kMetronome, keys::kRhythm, meter);
}

AnalysisMode ReadAnalysisMode(ProfileStore& store) {
    return static_cast<AnalysisMode>(ClampAnalysisMode(
        store.GetProfileInt(keys::kSetting, keys::kAnalysisMode, defaults::kAnalysisMode)));
}

void WriteAnalysisMode(AnalysisMode mode, ProfileStore& store) {
    store.WriteProfileInt(keys::kSetting, keys::kAnalysisMode, static_cast<int>(mode));
}

// The analyzer changes first and the store second, so the new mode is in use even if the write
// fails.
void ApplyAnalysisMode(SpectrumAnalyzer& analyzer, AnalysisMode mode, ProfileStore& store) {
    analyzer.SetAnalysisMode(mode);
    WriteAnalysisMode(mode, store);
}

// With nothing stored all four edges are 0, and IsEmpty then returns true because right <= left.
// That is how a caller can tell that there is no saved placement.
WindowPlacement ReadWindowPlacement(ProfileStore& store) {
    WindowPlacement placement;
    placement.left = store.GetProfileInt(keys::kWindow, keys::kLeft, 0);
    placement.top = store.GetProfileInt(keys::kWindow, keys::kTop, 0);
    placement.right = store.GetProfileInt(keys::kWindow, keys::kRight, 0);
    placement.bottom = store.GetProfileInt(keys::kWindow, keys::kBottom, 0);
    placement.show = store.GetProfileInt(keys::kWindow, keys::kShow, 0);
    return placement;
}

// Writes the rectangle as given, even an empty one, so a caller that wants to keep the previous
// placement has to test IsEmpty first.
void WriteWindowPlacement(const WindowPlacement& placement, ProfileStore& store) {
    store.WriteProfileInt(keys::kWindow, keys::kLeft, placement.left);
    store.WriteProfileInt(keys::kWindow, keys::kTop, placement.top);
    store.WriteProfileInt(keys::kWindow, keys::kRight, placement.right);
    store.WriteProfileInt(keys::kWindow, keys::kBottom, placement.bottom);
    store.WriteProfileInt(keys::kWindow, keys::kShow, placement.show);
}

// Falls back to 215 only when no number can be read; a stored 0 is returned as 0.
int ReadMasterPaneWidth(ProfileStore& store) {
    return store.GetProfileInt(keys::kWindow, keys::kMasterPaneWidth, defaults::kMasterPaneWidth);
}

void WriteMasterPaneWidth(int pixels, ProfileStore& store) {
    store.WriteProfileInt(keys::kWindow, keys::kMasterPaneWidth, pixels);
}

// The default text can never equal a real date, so a comparison with the current day fails until a
// date has been written. An entry that exists but is empty comes back empty, not as the default.
std::string ReadToday(ProfileStore& store) {
    return store.GetProfileString(keys::kUser, keys::kToday, defaults::kToday);
}

// The text is stored without a format check, so the caller must build it in the same form that it
// later compares.
void WriteToday(const std::string& date, ProfileStore& store) {
    store.WriteProfileString(keys::kUser, keys::kToday, date);
}

}  // namespace tonvara
