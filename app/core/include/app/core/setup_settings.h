#pragma once
// The player's setup in the store's "Setting" section, one line per field: `FreqOfA4` (tenths of
// a hertz), `MusicKey`, `Profile` (and `ProfileCustom`, app/core/practice_settings.h),
// `OpenStringOffset`, `AnalysisMode` and the drone's `DroneSource`, `DroneOctave` and
// `DroneVolume`. Read with their clamps, never failing; a field is written alone, when it
// changes. UI thread only.

#include <string>

#include "app/core/profile_store.h"
#include "music/intonation_profile.h"
#include "setup/player_setup.h"

namespace tonvara {

struct StoredSetup {
    SetupValues values;
    StepOffsets customOffsets{};  // the custom table, kept while another profile is chosen
    // Why the stored profile could not be used (a Scala file gone or damaged since), in one
    // sentence naming the file; empty when it could. Equal temperament is used instead.
    std::string profileProblem;
    // What in the stored custom table could not be read, naming its key; empty when all of it.
    std::string customTableProblem;
};

StoredSetup ReadStoredSetup(const ProfileStore& store);
// The field's present value in `setup`, as the store keeps it.
void WriteSetupField(const PlayerSetup& setup, SetupField field, ProfileStore& store);

}  // namespace tonvara
