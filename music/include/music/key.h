#pragma once
// Keys, numbered one way everywhere: a key is the pitch class of its tonic in semitones above C,
// 0 = "1 = C", 2 = "1 = D", 11 = "1 = B". The graph stores this number as its MusicKey setting,
// the practice history and its exports keep it; the scale-training box lists the same keys in an
// order of its own.

#include <compare>
#include <optional>
#include <string_view>

namespace tonvara {

inline constexpr int kKeyCount = 12;

class MusicKey {
  public:
    // "1 = C".
    constexpr MusicKey() = default;
    // The key of that number; a number from outside 0..11 (a stored setting, a list index, a
    // command line) is the nearest key there.
    constexpr explicit MusicKey(int number)
        : tonic_(number < 0            ? 0
                 : number >= kKeyCount ? kKeyCount - 1
                                       : number) {}
    // The key whose tonic lies `semitones` above C, in any octave (14 and -10 are "1 = D").
    static constexpr MusicKey OfTonic(int semitones) {
        return MusicKey((semitones % kKeyCount + kKeyCount) % kKeyCount);
    }

    // Semitones from C up to the tonic, 0..11: the key's number.
    constexpr int Tonic() const { return tonic_; }

    friend constexpr bool operator==(MusicKey, MusicKey) = default;
    friend constexpr auto operator<=>(MusicKey, MusicKey) = default;

  private:
    int tonic_ = 0;
};

inline constexpr MusicKey kKeyC{0};
inline constexpr MusicKey kKeyD{2};

// The graph's entry for a key: "1 = C", "1 = bD", …, "1 = #F/bG", …, "1 = B".
std::string_view KeyEntry(MusicKey key);

// The key's short name as scale training lists it: "C", "bD", …, "bG", …, "B".
std::string_view KeyName(MusicKey key);

// A key written as its tonic's letter with an optional sharp or flat before or after it, in
// either case: "D", "d", "#F", "F#", "bB", "Bb", "Eb". None for anything else.
std::optional<MusicKey> KeyFromName(std::string_view name);

}  // namespace tonvara
