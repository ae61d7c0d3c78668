#include "app/meter_face.h"

#include "app/settings.h"

namespace tonvara {

MeterFace ReadMeterFace(const ProfileStore& store) {
    return store.GetProfileInt(profile_keys::kSetting, profile_keys::kMeterFace, 0) == 1
               ? MeterFace::Strobe
               : MeterFace::Needle;
}

void WriteMeterFace(MeterFace face, ProfileStore& store) {
    store.WriteProfileInt(profile_keys::kSetting, profile_keys::kMeterFace, static_cast<int>(face));
}

}  // namespace tonvara
