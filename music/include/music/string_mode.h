#pragma once
// The string modes (弦式) of the erhu: which degrees of the key the two open strings are,
// written inner–outer. On the erhu's D4–A4, "1–5" is "1 = D", "5–2" is "1 = G", "6–3" is
// "1 = F", "2–6" is "1 = C", "3–7" is "1 = bB" and "4–1" is "1 = A"; on any other tuning the same
// mode names the key its inner string gives (the zhonghu's G3–D4 in "1–5" is "1 = G"). A mode is
// what a player calls a key on the instrument: choosing one sets "1 =", and every key in which
// both open strings are degrees of the scale is one of the six.

#include <array>
#include <optional>
#include <string_view>

#include "music/key.h"

namespace tonvara {

// A mode by the degree the inner string is (the outer one, a fifth above, follows).
enum class StringMode { OneFive, FiveTwo, SixThree, TwoSix, ThreeSeven, FourOne };

// In the order players name them, the erhu's home key first.
inline constexpr std::array<StringMode, 6> kStringModes = {
    StringMode::OneFive, StringMode::FiveTwo,    StringMode::SixThree,
    StringMode::TwoSix,  StringMode::ThreeSeven, StringMode::FourOne};

// "1–5", "5–2", …: the same in every language.
std::string_view StringModeName(StringMode mode);
// The degree (1..7) the inner string is in the mode, and the outer one, a fifth above.
int InnerStringDegree(StringMode mode);
int OuterStringDegree(StringMode mode);

// The key in which the inner string, note index `innerString`, is the mode's degree.
MusicKey KeyOfStringMode(StringMode mode, int innerString);
// The mode the open strings are in under "1 = key"; none when the inner string is not one of the
// six degrees (the open strings are then not both in the scale).
std::optional<StringMode> StringModeOfKey(MusicKey key, int innerString);

}  // namespace tonvara
