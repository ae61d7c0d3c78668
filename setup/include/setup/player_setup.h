#pragma once
// The player's setup: the reference A4 (and the note table built from it), "1 =", the
// intonation profile, the open-string tuning, the analysis mode and the drone. It has one
// owner, this object, built once per run from the stored values and handed down by reference;
// nobody keeps a copy of a value of it. Each change that changes something is told once, naming
// its field, to every follower; the settings write it, the windows and the recorder follow it.
//
// The degree reference it hands out (music/degree_reference.h) is the one measure of "how in
// tune": the panel, the graph, the recorder, scale training and the drone all take theirs from
// here, so they agree.
//
// UI thread only, except the note table, which any thread may take (music/pitch_reference.h).
//
// A new field: its value in SetupValues, a SetupField, its getter and setter here (the setter
// one line of Change()), its line in the settings, and its readers.

#include <functional>
#include <optional>

#include "analysis/analysis_mode.h"
#include "music/degree_reference.h"
#include "music/drone_choice.h"
#include "music/intonation_profile.h"
#include "music/key.h"
#include "music/note_table.h"
#include "music/open_strings.h"
#include "music/pitch_reference.h"
#include "music/string_mode.h"
#include "setup/setup_subscription.h"

namespace tonvara {

// What a change notice names.
enum class SetupField {
    A4,       // the reference A4, and with it the note table
    Key,      // "1 ="
    Profile,  // the intonation profile
    Tuning,   // the open strings' offset
    Mode,     // classic or precision analysis
    Drone,    // the drone's note, octave and volume
};

// The values a setup starts from: the stored ones, or these defaults.
struct SetupValues {
    double freqOfA4 = kDefaultFreqOfA4;  // kLowestFreqOfA4..kHighestFreqOfA4
    MusicKey key = kKeyC;
    IntonationProfile profile{};
    int tuning = kErhuTuning;  // kLowestOpenStringOffset..kHighestOpenStringOffset
    AnalysisMode mode = AnalysisMode::Classic;
    DroneChoice drone{};
};

class PlayerSetup {
  public:
    // Called after the change, with the setup already holding the new value.
    using Follower = std::function<void(SetupField changed)>;

    explicit PlayerSetup(const SetupValues& values = {});
    PlayerSetup(const PlayerSetup&) = delete;
    PlayerSetup& operator=(const PlayerSetup&) = delete;
    ~PlayerSetup();

    double FreqOfA4() const { return reference_.FreqOfA4(); }
    // The note table of the present A4; its CurrentTable() on any thread.
    const PitchReference& Reference() const { return reference_; }
    MusicKey Key() const { return degrees_.Key(); }
    const IntonationProfile& Profile() const { return degrees_.Profile(); }
    int Tuning() const { return tuning_; }
    AnalysisMode Mode() const { return mode_; }
    const DroneChoice& Drone() const { return drone_; }
    // The string mode (弦式) "1 =" and the tuning make; none when the open strings are not both
    // in the scale. Worked out from the two, so it always agrees with the key: a follower of
    // the mode follows Key and Tuning.
    std::optional<StringMode> OpenStringMode() const {
        return StringModeOfKey(Key(), TunedStrings(tuning_).inner);
    }
    // The present A4, key and profile as one immutable value; a reader that keeps it keeps a
    // copy, taken again when told of a change of any of the three.
    const DegreeReference& Degrees() const { return degrees_; }

    // Each tells its followers when the value changes, and only then. A value out of range is
    // brought into it first, as a stored one is read.
    void SetFreqOfA4(double hz);
    void SetKey(MusicKey key);
    void SetProfile(const IntonationProfile& profile);
    void SetTuning(int offset);
    void SetMode(AnalysisMode mode);
    void SetDrone(const DroneChoice& drone);
    // Sets "1 =" to the key in which the open strings are the mode's degrees (told as Key).
    void SetStringMode(StringMode mode);

    // The follower hears of every change from now on, until the subscription ends.
    [[nodiscard]] SetupSubscription Subscribe(Follower follower) const;

  private:
    template <typename T>
    void Change(T& held, const T& value, SetupField field);
    void Tell(SetupField field);

    PitchReference reference_;
    DegreeReference degrees_;
    int tuning_;
    AnalysisMode mode_;
    DroneChoice drone_;
    std::shared_ptr<SetupFollowers> followers_;
};

}  // namespace tonvara
