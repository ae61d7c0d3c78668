/*
 * Moves the intonation profile, the drone, the training note length and the last piece between the
 * store and typed values. Numbers are brought into range when read and written as given, so a
 * hand-edited file cannot push them out of bounds. The profile takes two entries: its kind's name
 * or a Scala source, and a comma-separated table of custom offsets. Reading parses the table
 * whichever profile is chosen, and what cannot be read comes back as a problem text beside usable
 * values.
 */
#include "app/core/practice_settings.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <string_view>

#include "app/core/settings.h"
#include "music/scala_scale.h"
#include "platform/terminal_text.h"
#include "training/scale_exercise.h"

namespace tonvara {

namespace keys = profile_keys;

// Two decimals are kept, so an offset of 3.14159 is stored as 3.14 and reads back as that.
std::string FormatCustomOffsets(const StepOffsets& offsets) {
    std::string text;
    for (int step = 0; step < kChromaticSteps; ++step) {
        char number[32];
        std::snprintf(number, sizeof number, "%s%.2f", step == 0 ? "" : ",", offsets[step]);
        text += number;
    }
    return text;
}

// Entries that are missing, blank or not numbers stay 0, and those past kChromaticSteps are
// ignored. `problem` may be null and is written only when an entry was bad, so the caller must
// pass it in empty.
StepOffsets ParseCustomOffsets(const std::string& text, std::string* problem) {
    StepOffsets offsets{};
    std::string firstBad;
    int bad = 0;
    std::size_t begin = 0;
    // The test is <= so that a trailing comma ends in an empty entry: for "5," the second pass
    // starts at 2, the text's size, and the next start, 3, ends the loop.
    for (int step = 0; step < kChromaticSteps && begin <= text.size(); ++step) {
        const std::size_t end = std::min(text.find(',', begin), text.size());
        // Spaces around an entry are the hand's, not the number's: an unquoted list comes back
        // from the store with a space after every comma.
        std::string_view entry(text.data() + begin, end - begin);
        constexpr std::string_view kBlank = " \t\r\n";
        const std::size_t first = entry.find_first_not_of(kBlank);
        entry = first == std::string_view::npos
                    ? std::string_view()
                    : entry.substr(first, entry.find_last_not_of(kBlank) - first + 1);
        double value = 0.0;
        const auto result = std::from_chars(entry.data(), entry.data() + entry.size(), value);
        // The whole entry must be used up, which refuses "12x"; from_chars also accepts "inf" and
        // "nan", hence the isfinite test.
        if (result.ec == std::errc() && result.ptr == entry.data() + entry.size() &&
            std::isfinite(value)) {
            offsets[step] = value;
        } else if (!entry.empty()) {
            // Named as the hand left it, in one line and not without end.
            constexpr std::size_t kNamed = 40;
            // Only the first bad entry is quoted, the others are counted: three bad ones give the
            // first and "2 more".
            if (bad++ == 0)
                firstBad =
                    ForTerminal(entry.substr(0, kNamed)) + (entry.size() > kNamed ? "..." : "");
        }
        begin = end + 1;
    }
    if (problem != nullptr && bad > 0) {
        *problem = "\"" + firstBad + "\"" +
                   (bad == 1 ? " is not a number of cents and reads"
                             : " and " + std::to_string(bad - 1) +
                                   " more are not numbers of cents and read") +
                   " as 0.";
    }
    // Custom() holds every entry inside the bound and "1" at 0.
    return IntonationProfile::Custom(offsets).Offsets();
}

StoredProfile ReadStoredProfile(const ProfileStore& store) {
    StoredProfile stored;
    std::string tableProblem;
    stored.custom = ParseCustomOffsets(store.ReadString(keys::kSetting, keys::kProfileCustom, ""),
                                       &tableProblem);
    if (!tableProblem.empty())
        stored.tableProblem = std::string(keys::kProfileCustom) + ": " + tableProblem;
    // The name is tried as Custom, then as a built-in profile, and only then as a Scala source. If
    // that fails too, stored.profile keeps its initial value and the problem says why.
    const std::string name =
        store.ReadString(keys::kSetting, keys::kProfile, ProfileKindName(ProfileKind::Equal));
    if (name == ProfileKindName(ProfileKind::Custom)) {
        stored.profile = IntonationProfile::Custom(stored.custom);
    } else if (auto named = IntonationProfile::Named(name)) {
        stored.profile = *named;
    } else {
        std::string error;
        if (auto scale = ReadScalaProfile(name, error)) {
            stored.profile = *scale;
        } else {
            stored.problem = name + ": " + error;
        }
    }
    return stored;
}

// The custom table is written only for a Custom profile, so choosing another kind leaves the last
// table in the store to come back to.
void WriteStoredProfile(const IntonationProfile& profile, ProfileStore& store) {
    const bool scala = profile.Kind() == ProfileKind::Scala;
    store.WriteString(keys::kSetting, keys::kProfile,
                      scala ? profile.Source() : std::string(ProfileKindName(profile.Kind())));
    if (profile.Kind() == ProfileKind::Custom) {
        store.WriteString(keys::kSetting, keys::kProfileCustom,
                          FormatCustomOffsets(profile.Offsets()));
    }
}

DroneChoice ReadDroneChoice(const ProfileStore& store) {
    DroneChoice choice;
    const int source = store.ReadInt(keys::kSetting, keys::kDroneSource, 0);
    // An unknown source falls back to 0, since the nearest number would be an unrelated source;
    // octave and volume go to the nearest bound instead.
    choice.source =
        static_cast<DroneSource>(source >= 0 && source < kDroneSourceCount ? source : 0);
    choice.octave =
        std::clamp(store.ReadInt(keys::kSetting, keys::kDroneOctave, kDefaultDroneOctave),
                   kLowestDroneOctave, kHighestDroneOctave);
    choice.volumePercent = std::clamp(
        store.ReadInt(keys::kSetting, keys::kDroneVolume, kDefaultDroneVolumePercent), 0, 100);
    return choice;
}

void WriteDroneChoice(const DroneChoice& choice, ProfileStore& store) {
    store.WriteInt(keys::kSetting, keys::kDroneSource, static_cast<int>(choice.source));
    store.WriteInt(keys::kSetting, keys::kDroneOctave, choice.octave);
    store.WriteInt(keys::kSetting, keys::kDroneVolume, choice.volumePercent);
}

int ReadTrainingNoteSeconds(const ProfileStore& store) {
    return std::clamp(
        store.ReadInt(keys::kSetting, keys::kTrainingNoteSeconds, kShortestTrainingNote),
        kShortestTrainingNote, kLongestTrainingNote);
}

void WriteTrainingNoteSeconds(int seconds, ProfileStore& store) {
    store.WriteInt(keys::kSetting, keys::kTrainingNoteSeconds, seconds);
}

std::string ReadLastPiece(const ProfileStore& store) {
    return store.ReadString(keys::kSetting, keys::kLastPiece, "");
}

void WriteLastPiece(const std::string& path, ProfileStore& store) {
    store.WriteString(keys::kSetting, keys::kLastPiece, path);
}

}  // namespace tonvara
