#pragma once
// Which face the control panel's meter shows, kept in the store's "Setting" section as
// `MeterFace` (0 the needle, as always; 1 the strobe), read with a clamp, never failing.

#include "app/core/profile_store.h"

namespace tonvara {

namespace profile_keys {
inline constexpr char kMeterFace[] = "MeterFace";
}  // namespace profile_keys

enum class MeterFace { Needle = 0, Strobe = 1 };

MeterFace ReadMeterFace(const ProfileStore& store);
void WriteMeterFace(MeterFace face, ProfileStore& store);

}  // namespace tonvara
