#pragma once
// An intonation profile: where each chromatic step above "1" is meant to sound, as cents above
// (positive) or below its equal-tempered place under the current A4. "1" itself never moves, so
// a profile only bends the other steps around the tonic the player has chosen.
//
// Equal temperament bends nothing. Pythagorean stacks pure fifths (3/2) from "1": six up (to
// the augmented fourth) and five down (to the minor second). Just is the usual 5-limit table
// (1/1 16/15 9/8 6/5 5/4 4/3 45/32 3/2 8/5 5/3 9/5 15/8). Custom holds the player's own cents,
// and a Scala scale the cents read from a .scl file (music/scala_scale.h).

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace tonvara {

inline constexpr int kChromaticSteps = 12;
// No step may leave its equal-tempered note by this much or more: further out it would be
// nearer the next note than its own, and the reading names the nearest note.
inline constexpr double kMaxStepOffsetCents = 50.0;

// Cents above equal temperament of each chromatic step 0..11 above "1"; entry 0 is always 0.
using StepOffsets = std::array<double, kChromaticSteps>;

enum class ProfileKind { Equal, Pythagorean, Just, Custom, Scala };

class IntonationProfile {
  public:
    // Equal temperament.
    IntonationProfile() = default;

    static IntonationProfile Pythagorean();
    static IntonationProfile Just();
    // The player's own offsets, each brought inside (-50, 50) cents; step 0 stays at 0.
    static IntonationProfile Custom(const StepOffsets& offsets);
    // A scale read from a file; `source` is the file's path, shown and stored as the profile's
    // name. The offsets must already lie inside (-50, 50) cents (the reader refuses others).
    static IntonationProfile Scala(std::string source, const StepOffsets& offsets);
    // One of the named built-in profiles ("equal", "pythagorean", "just", any case); none for
    // other names.
    static std::optional<IntonationProfile> Named(std::string_view name);

    ProfileKind Kind() const { return kind_; }
    bool IsEqual() const { return kind_ == ProfileKind::Equal; }
    // The Scala file's path, empty for the other kinds.
    const std::string& Source() const { return source_; }
    const StepOffsets& Offsets() const { return offsets_; }

    // Cents above equal temperament of a pitch any whole number of semitones above "1"
    // (negative and beyond the octave too: octaves keep the offset).
    double OffsetCents(int semitonesAboveTonic) const;

    friend bool operator==(const IntonationProfile&, const IntonationProfile&) = default;

  private:
    IntonationProfile(ProfileKind kind, const StepOffsets& offsets, std::string source = {});

    ProfileKind kind_ = ProfileKind::Equal;
    StepOffsets offsets_{};
    std::string source_;
};

// Cents of a frequency ratio above the unison: 1200 * log2(ratio).
double RatioCents(double ratio);

// The name the setting stores for the built-in kinds: "Equal", "Pythagorean", "Just",
// "Custom"; a Scala profile is stored as its file's path.
std::string_view ProfileKindName(ProfileKind kind);

}  // namespace tonvara
