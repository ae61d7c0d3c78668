#pragma once
// The practice values that outlive a run, in the store's "Setting" section: the intonation
// profile (`Profile`: "Equal", "Pythagorean", "Just", "Custom" or a Scala file's path), the
// custom profile's table (`ProfileCustom`: twelve cents, comma-separated, from "1" up), the
// drone (`DroneSource` 0..3, `DroneOctave` 2..5, `DroneVolume` 0..100), the training's note
// length (`TrainingNoteSeconds` 1..3) and the score last opened to play along with (`LastPiece`,
// its file's path). Read with clamps, never failing.

#include <string>

#include "app/core/profile_store.h"
#include "music/drone_choice.h"
#include "music/intonation_profile.h"

namespace tonvara {

namespace profile_keys {
inline constexpr char kProfile[] = "Profile";
inline constexpr char kProfileCustom[] = "ProfileCustom";
inline constexpr char kDroneSource[] = "DroneSource";
inline constexpr char kDroneOctave[] = "DroneOctave";
inline constexpr char kDroneVolume[] = "DroneVolume";
inline constexpr char kTrainingNoteSeconds[] = "TrainingNoteSeconds";
inline constexpr char kLastPiece[] = "LastPiece";
}  // namespace profile_keys

struct StoredProfile {
    IntonationProfile profile;
    StepOffsets custom{};  // the custom table, kept while another profile is chosen
    // Why the stored profile could not be used (a Scala file gone or damaged since), in one
    // sentence naming the file; empty when it could. Equal temperament is used instead.
    std::string problem;
    // What in the stored custom table is no number, in one sentence naming its key; empty
    // when every entry is one.
    std::string tableProblem;
};

StoredProfile ReadStoredProfile(const ProfileStore& store);
// Writes the profile's name and, for a custom profile, its table.
void WriteStoredProfile(const IntonationProfile& profile, ProfileStore& store);

// "0,3.91,…": the table as stored; ParseCustomOffsets reads it back, as written or by hand
// ("0, 10, -10", spaces around the entries), out-of-range entries held inside +-50 cents. An
// entry that is no number reads 0, and `problem` (when given) says which.
std::string FormatCustomOffsets(const StepOffsets& offsets);
StepOffsets ParseCustomOffsets(const std::string& text, std::string* problem = nullptr);

DroneChoice ReadDroneChoice(const ProfileStore& store);
void WriteDroneChoice(const DroneChoice& choice, ProfileStore& store);

int ReadTrainingNoteSeconds(const ProfileStore& store);
void WriteTrainingNoteSeconds(int seconds, ProfileStore& store);

std::string ReadLastPiece(const ProfileStore& store);
void WriteLastPiece(const std::string& path, ProfileStore& store);

}  // namespace tonvara
