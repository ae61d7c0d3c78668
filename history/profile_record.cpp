/*
 * Turns an intonation profile into the text that records it and back: a Scala profile becomes its
 * source, any other its kind's name in lower case.
 */
#include "history/profile_record.h"

#include <algorithm>
#include <cctype>
#include <optional>

namespace tonvara {

std::string ProfileRecordName(const IntonationProfile& profile) {
    if (profile.Kind() == ProfileKind::Scala)
        return profile.Source();
    std::string name(ProfileKindName(profile.Kind()));
    std::ranges::transform(name, name.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return name;
}

IntonationProfile ProfileOfRecord(const std::string& record) {
    if (std::optional<IntonationProfile> named = IntonationProfile::Named(record))
        return *named;
    const IntonationProfile custom = IntonationProfile::Custom({});
    if (record == ProfileRecordName(custom))
        return custom;
    // Text matched by nothing above is taken for a Scala source.
    return IntonationProfile::Scala(record, {});
}

}  // namespace tonvara
