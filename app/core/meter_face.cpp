/*
 * Keeps the meter face in the store as an integer: 1 reads back as Strobe, any other or missing
 * number as Needle.
 */
#include "app/core/meter_face.h"

#include "app/core/settings.h"

namespace tonvara {

MeterFace ReadMeterFace(const ProfileStore& store) {
    return store.ReadInt(profile_keys::kSetting, profile_keys::kMeterFace, 0) == 1
               ? MeterFace::Strobe
               : MeterFace::Needle;
}

void WriteMeterFace(MeterFace face, ProfileStore& store) {
    store.WriteInt(profile_keys::kSetting, profile_keys::kMeterFace, static_cast<int>(face));
}

}  // namespace tonvara
