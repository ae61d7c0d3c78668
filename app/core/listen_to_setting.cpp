/*
 * Keeps the ListenTo choice in the store as its integer value; 1 and 2 read back as Me and Both,
 * anything else or nothing as Recording.
 */
#include "app/core/listen_to_setting.h"

#include "app/core/settings.h"

namespace tonvara {

ListenTo ReadListenTo(const ProfileStore& store) {
    switch (store.ReadInt(profile_keys::kSetting, profile_keys::kListenTo, 0)) {
        case 1:
            return ListenTo::Me;
        case 2:
            return ListenTo::Both;
        default:
            return ListenTo::Recording;
    }
}

void WriteListenTo(ListenTo listenTo, ProfileStore& store) {
    store.WriteInt(profile_keys::kSetting, profile_keys::kListenTo, static_cast<int>(listenTo));
}

}  // namespace tonvara
