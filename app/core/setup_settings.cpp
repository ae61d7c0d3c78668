/*
 * Connects the player's setup with the store: everything is read in one go at the start, but each
 * change is written alone, by its field. Problems met while reading the profile travel along as
 * texts, so the start goes on with usable values.
 */
#include "app/core/setup_settings.h"

#include "app/core/practice_settings.h"
#include "app/core/settings.h"

#include <utility>

namespace tonvara {

StoredSetup ReadStoredSetup(const ProfileStore& store) {
    StoredProfile profile = ReadStoredProfile(store);
    return {.values = {.freqOfA4 = ReadFreqOfA4(store),
                       .key = ReadMusicKey(store),
                       .profile = std::move(profile.profile),
                       .tuning = ReadOpenStringOffset(store),
                       .mode = ReadAnalysisMode(store),
                       .drone = ReadDroneChoice(store)},
            .customOffsets = profile.custom,
            .profileProblem = std::move(profile.problem),
            .customTableProblem = std::move(profile.tableProblem)};
}

// Takes the value from `setup`, which must already hold the change. There is no default case, so a
// new SetupField is not stored until it gets one here.
void WriteSetupField(const PlayerSetup& setup, SetupField field, ProfileStore& store) {
    switch (field) {
        case SetupField::A4:
            WriteFreqOfA4(setup.FreqOfA4(), store);
            break;
        case SetupField::Key:
            WriteMusicKey(setup.Key(), store);
            break;
        case SetupField::Profile:
            WriteStoredProfile(setup.Profile(), store);
            break;
        case SetupField::Tuning:
            WriteOpenStringOffset(setup.Tuning(), store);
            break;
        case SetupField::Mode:
            WriteAnalysisMode(setup.Mode(), store);
            break;
        case SetupField::Drone:
            WriteDroneChoice(setup.Drone(), store);
            break;
    }
}

}  // namespace tonvara
