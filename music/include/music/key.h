#pragma once
// Keys, numbered one way everywhere: a key is the pitch class of its tonic in semitones above C,
// 0 = "1 = C", 2 = "1 = D", 11 = "1 = B". The graph stores this number as its MusicKey setting;
// the scale-training box lists the same keys in an order of its own.

#include <optional>
#include <string_view>

namespace tonvara {

inline constexpr int kKeyCount = 12;
inline constexpr int kKeyC = 0;
inline constexpr int kKeyD = 2;

// A key read from outside (a stored setting, a list index) brought to the nearest key.
int ClampKey(int key);

// The graph's entry for a key: "1 = C", "1 = bD", …, "1 = #F/bG", …, "1 = B". key 0..11.
std::string_view KeyEntry(int key);

// The key's short name as scale training lists it: "C", "bD", …, "bG", …, "B". key 0..11.
std::string_view KeyName(int key);

// A key written as its tonic's letter with an optional sharp or flat before or after it, in
// either case: "D", "d", "#F", "F#", "bB", "Bb", "Eb". None for anything else.
std::optional<int> KeyFromName(std::string_view name);

}  // namespace tonvara
