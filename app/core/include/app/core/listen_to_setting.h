#pragma once
// What the tuner listens to while a file plays (audio/listening_choice.h), kept in the store's
// "Setting" section as `ListenTo` (0 the recording, as the tuner always did; 1 the player; 2
// both), so that a player who plays along through headphones chooses it once. Read with a
// clamp, never failing: anything else is the recording.

#include "app/core/profile_store.h"
#include "audio/listening_choice.h"

namespace tonvara {

namespace profile_keys {
inline constexpr char kListenTo[] = "ListenTo";
}  // namespace profile_keys

ListenTo ReadListenTo(const ProfileStore& store);
void WriteListenTo(ListenTo listenTo, ProfileStore& store);

}  // namespace tonvara
