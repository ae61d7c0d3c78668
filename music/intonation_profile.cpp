/*
 * Builds tables of twelve cent offsets from equal temperament, one per chromatic step above the
 * tonic, and looks steps up in them. The Pythagorean and just tables are computed from frequency
 * ratios through OffsetOf, while Custom and Scala take a table from the caller. Those four pass
 * through one constructor, which fixes the tonic at zero. Named goes from text to a ready profile,
 * matching the names that ProfileKindName gives out.
 */
#include "music/intonation_profile.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <utility>

namespace tonvara {

namespace {

// The offset of a pure interval from the equal-tempered step it stands for.
double OffsetOf(double ratio, int step) {
    // For 3/2 on step 7 this is 701.955 - 700 = +1.955 cents.
    return RatioCents(ratio) - 100.0 * step;
}

bool SameName(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b, [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    });
}

}  // namespace

double RatioCents(double ratio) {
    return 1200.0 * std::log2(ratio);
}

IntonationProfile::IntonationProfile(ProfileKind kind, const StepOffsets& offsets,
                                     std::string source)
    : kind_(kind), offsets_(offsets), source_(std::move(source)) {
    // The tonic is the zero of the scale, so whatever the table holds there is dropped.
    offsets_[0] = 0.0;
}

IntonationProfile IntonationProfile::Pythagorean() {
    StepOffsets offsets{};
    // Fifth number n (from -5 to +6) lands on step 7n mod 12, at 3^n folded into one octave.
    for (int n = -5; n <= 6; ++n) {
        // % keeps the sign in C++, so a negative n needs the + 12: n = -1 gives -7 + 12 = 5. As 7
        // and 12 share no factor, the twelve fifths fill each step once.
        const int step = ((7 * n) % 12 + 12) % 12;
        // n = 2 gives 9 / 2^3 = 9/8 on step 2, an offset of +3.91 cents.
        double ratio = std::pow(3.0, n) / std::pow(2.0, std::floor(n * std::log2(3.0)));
        offsets[step] = OffsetOf(ratio, step);
    }
    return {ProfileKind::Pythagorean, offsets};
}

IntonationProfile IntonationProfile::Just() {
    // Indexed by step, so the order matters: 45/32 is step 6, at 590.22 - 600 = -9.78 cents.
    constexpr std::array<std::pair<int, int>, kChromaticSteps> kRatios = {{{1, 1},
                                                                           {16, 15},
                                                                           {9, 8},
                                                                           {6, 5},
                                                                           {5, 4},
                                                                           {4, 3},
                                                                           {45, 32},
                                                                           {3, 2},
                                                                           {8, 5},
                                                                           {5, 3},
                                                                           {9, 5},
                                                                           {15, 8}}};
    StepOffsets offsets{};
    for (int step = 0; step < kChromaticSteps; ++step) {
        offsets[step] =
            OffsetOf(static_cast<double>(kRatios[step].first) / kRatios[step].second, step);
    }
    return {ProfileKind::Just, offsets};
}

IntonationProfile IntonationProfile::Custom(const StepOffsets& offsets) {
    // Just inside the bound, so that a stored table read back is the table shown.
    constexpr double kLimit = kMaxStepOffsetCents - 0.01;
    StepOffsets clamped{};
    for (int step = 0; step < kChromaticSteps; ++step) {
        // clamp would let a NaN through, so non-finite entries become 0 instead.
        clamped[step] =
            std::isfinite(offsets[step]) ? std::clamp(offsets[step], -kLimit, kLimit) : 0.0;
    }
    return {ProfileKind::Custom, clamped};
}

// Offsets are not clamped here as in Custom; ParseScala refuses those out of bounds before they
// get this far.
IntonationProfile IntonationProfile::Scala(std::string source, const StepOffsets& offsets) {
    return {ProfileKind::Scala, offsets, std::move(source)};
}

// Custom and Scala give none, since a name alone does not carry their tables.
std::optional<IntonationProfile> IntonationProfile::Named(std::string_view name) {
    if (SameName(name, ProfileKindName(ProfileKind::Equal))) {
        return IntonationProfile();
    }
    if (SameName(name, ProfileKindName(ProfileKind::Pythagorean))) {
        return Pythagorean();
    }
    if (SameName(name, ProfileKindName(ProfileKind::Just))) {
        return Just();
    }
    return std::nullopt;
}

double IntonationProfile::OffsetCents(int semitonesAboveTonic) const {
    // Steps below the tonic fold into the octave too: -1 gives -1 + 12 = 11.
    return offsets_[((semitonesAboveTonic % kChromaticSteps) + kChromaticSteps) % kChromaticSteps];
}

std::string_view ProfileKindName(ProfileKind kind) {
    switch (kind) {
        case ProfileKind::Equal:
            return "Equal";
        case ProfileKind::Pythagorean:
            return "Pythagorean";
        case ProfileKind::Just:
            return "Just";
        case ProfileKind::Custom:
            return "Custom";
        case ProfileKind::Scala:
            return "Scala";
    }
    return "Equal";
}

}  // namespace tonvara
