#pragma once
// The A–B loop of the practice playback, in frames of the clip. Plain C++.

#include <cstdint>

namespace tonvara {

inline constexpr int kMostLoopRepeats = 99;
inline constexpr int kLongestLoopPauseMs = 5000;

enum class LoopEnd { kStart, kEnd };  // A, B

struct LoopSpan {
    bool on = false;
    std::uint64_t a = 0;  // the loop's start, in clip frames
    std::uint64_t b = 0;  // its end; the loop plays only while b lies after a
    // How many times the section plays before playback goes on past B; 0: without end.
    int repeats = 0;
    int pauseMs = 0;  // silence between two passes, up to kLongestLoopPauseMs

    bool Active() const { return on && b > a; }
    bool operator==(const LoopSpan&) const = default;
};

}  // namespace tonvara
