/*
 * Holds a player's setup and tells its followers of a setting only when the value kept really
 * changes. Setters for A4 and tuning clamp first and compare afterwards, so a request beyond the
 * limit that lands on the value already held tells nobody. A4 lives both in the reference and in
 * the degrees, and the two must move together.
 */
#include "setup/player_setup.h"

#include "setup_followers.h"

#include <algorithm>
#include <memory>

namespace tonvara {
namespace {

double InA4Range(double hz) {
    return std::clamp(hz, kLowestFreqOfA4, kHighestFreqOfA4);
}

int InTuningRange(int offset) {
    return std::clamp(offset, kLowestOpenStringOffset, kHighestOpenStringOffset);
}

}  // namespace

// Members are initialised in the order the class declares them: `reference_` must come before
// `degrees_`, which reads the clamped A4 from it.
PlayerSetup::PlayerSetup(const SetupValues& values)
    : reference_(InA4Range(values.freqOfA4)),
      degrees_(reference_.FreqOfA4(), values.key, values.profile),
      tuning_(InTuningRange(values.tuning)),
      mode_(values.mode),
      drone_(values.drone),
      followers_(std::make_shared<SetupFollowers>()) {}

PlayerSetup::~PlayerSetup() = default;

template <typename T>
void PlayerSetup::Change(T& held, const T& value, SetupField field) {
    if (held == value) {
        return;
    }
    // Stored before telling, so a follower that reads the setup sees the new value.
    held = value;
    Tell(field);
}

void PlayerSetup::SetFreqOfA4(double hz) {
    hz = InA4Range(hz);
    if (hz == reference_.FreqOfA4()) {
        return;
    }
    reference_.SetFreqOfA4(hz);
    degrees_ = DegreeReference(hz, degrees_.Key(), degrees_.Profile());
    Tell(SetupField::A4);
}

void PlayerSetup::SetKey(MusicKey key) {
    Change(degrees_, degrees_.InKey(key), SetupField::Key);
}

void PlayerSetup::SetProfile(const IntonationProfile& profile) {
    Change(degrees_, DegreeReference(FreqOfA4(), Key(), profile), SetupField::Profile);
}

void PlayerSetup::SetTuning(int offset) {
    Change(tuning_, InTuningRange(offset), SetupField::Tuning);
}

void PlayerSetup::SetMode(AnalysisMode mode) {
    Change(mode_, mode, SetupField::Mode);
}

void PlayerSetup::SetDrone(const DroneChoice& drone) {
    Change(drone_, drone, SetupField::Drone);
}

void PlayerSetup::SetStringMode(StringMode mode) {
    // The mode itself is not kept, only the key it gives on the present tuning; a later SetTuning
    // leaves that key alone.
    SetKey(KeyOfStringMode(mode, TunedStrings(tuning_).inner));
}

SetupSubscription PlayerSetup::Subscribe(Follower follower) const {
    return {followers_, followers_->Add(std::move(follower))};
}

void PlayerSetup::Tell(SetupField field) {
    followers_->Tell(field);
}

}  // namespace tonvara
